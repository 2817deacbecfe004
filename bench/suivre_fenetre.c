/* Starts a program on the current X display and follows its window with the X Damage
 * extension until it has been drawn complete: the map itself damages the window (its
 * background), so the last damage before the window stays quiet for a while is taken.
 *
 *   suivre_fenetre demarrage TITLE PROGRAM [ARGS...]
 *     prints the milliseconds from exec to the window drawn complete, and the program's peak
 *     resident memory (VmHWM, kB) at that moment;
 *   suivre_fenetre reponse TITLE PROGRAM [ARGS...]
 *     once the window is drawn, presses Return with XTEST and prints the milliseconds from the
 *     key to the first new window (the message box) drawn complete, then the same memory.
 *
 * The program is ended with SIGTERM afterwards. Exit code 0 when a figure was printed. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { CALME_MS = 150, DELAI_MS = 20000 };

static double maintenant_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long pic_memoire_ko(pid_t pid)
{
    char chemin[64], ligne[256];
    long ko = -1;
    snprintf(chemin, sizeof chemin, "/proc/%d/status", (int)pid);
    FILE *f = fopen(chemin, "r");
    if (!f)
        return -1;
    while (fgets(ligne, sizeof ligne, f))
        if (sscanf(ligne, "VmHWM: %ld kB", &ko) == 1)
            break;
    fclose(f);
    return ko;
}

static int porte_le_titre(Display *d, Window w, const char *titre)
{
    char *nom = NULL;
    int egal = XFetchName(d, w, &nom) && nom && strcmp(nom, titre) == 0;
    if (nom)
        XFree(nom);
    return egal;
}

/* Waits for a top-level window to be mapped (with this title, or any but `sauf` when the title
 * is NULL), then follows its damage until it stays quiet. Returns the time of its last damage,
 * or a negative number on time-out. */
static double suivre(Display *d, int base_damage, const char *titre, Window sauf, Window *trouvee,
                     double debut)
{
    Damage dommage = 0;
    double dernier = -1;
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !dommage && e.xmap.window != sauf &&
                (!titre || porte_le_titre(d, e.xmap.window, titre))) {
                *trouvee = e.xmap.window;
                dommage = XDamageCreate(d, *trouvee, XDamageReportNonEmpty);
                dernier = maintenant_ms();
            } else if (dommage && (e.type == UnmapNotify || e.type == DestroyNotify) &&
                       (e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window) ==
                           *trouvee) {
                /* Not the window that stays: follow the next one. Its damage went with it. */
                dommage = 0;
                dernier = -1;
            } else if (dommage && e.type == base_damage + XDamageNotify) {
                dernier = maintenant_ms();
                XDamageSubtract(d, dommage, None, None);
            }
        }
        const double t = maintenant_ms();
        if (dommage && t - dernier >= CALME_MS) {
            XDamageDestroy(d, dommage);
            XFlush(d);
            return dernier;
        }
        if (t - debut > DELAI_MS)
            return -1;
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, dommage ? (int)(CALME_MS - (t - dernier)) + 1 : 50);
    }
}

/* A window may go away while it is followed; its damage object goes with it. */
static int ignorer_erreur(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 4 || (strcmp(argv[1], "demarrage") && strcmp(argv[1], "reponse"))) {
        fprintf(stderr, "usage: %s demarrage|reponse TITLE PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int reponse = strcmp(argv[1], "reponse") == 0;
    Display *d = XOpenDisplay(NULL);
    int base_damage, erreur, majeur, mineur;
    int evenement_xtest;
    if (!d || !XDamageQueryExtension(d, &base_damage, &erreur) ||
        !XTestQueryExtension(d, &evenement_xtest, &erreur, &majeur, &mineur)) {
        fprintf(stderr, "no X display with the Damage and XTEST extensions\n");
        return 2;
    }
    XSetErrorHandler(ignorer_erreur);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    const double debut = maintenant_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    Window fenetre = 0, boite = 0;
    double fin = suivre(d, base_damage, argv[2], 0, &fenetre, debut);
    double duree = fin - debut;
    if (fin >= 0 && reponse) {
        const double touche = maintenant_ms();
        const KeyCode retour = XKeysymToKeycode(d, XK_Return);
        XTestFakeKeyEvent(d, retour, True, 0);
        XTestFakeKeyEvent(d, retour, False, 0);
        XFlush(d);
        fin = suivre(d, base_damage, NULL, fenetre, &boite, touche);
        duree = fin - touche;
    }
    const long memoire = pic_memoire_ko(pid);
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    XCloseDisplay(d);
    if (fin < 0) {
        fprintf(stderr, "%s: no window drawn\n", argv[3]);
        return 1;
    }
    printf("%.2f %ld\n", duree, memoire);
    return 0;
}
