/*
 * Holds Qt's messages back while a guard lives, then either prints them in one French notice and
 * exits, or replays them. Both outcomes share the list of held messages and the handler that was
 * in place before, so the code serves one guard at a time. The guard has to exist before Qt starts
 * for a failure at start-up to be caught.
 */
#include "affichage.h"

#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct MessageRetenu {
    QtMsgType type;
    const char* categorie;
    QString texte;
};

QtMessageHandler precedent = nullptr;
std::vector<MessageRetenu> retenus;

// The French messages are UTF-8, as the program's texts are.
void Ecrire(std::string_view octets)
{
    std::fwrite(octets.data(), 1, octets.size(), stderr);
    std::fflush(stderr);
}

void Intercepter(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (type != QtFatalMsg) {
        retenus.push_back({type, contexte.category, message});
        return;
    }
    QStringList raisons;
    for (const MessageRetenu& m : retenus)
        raisons << qFormatLogMessage(m.type, QMessageLogContext(nullptr, 0, nullptr, m.categorie),
                                     m.texte);
    raisons << qFormatLogMessage(type, contexte, message);
    const QByteArray texte = MessageAffichageInutilisable(AffichageNomme(), raisons).toUtf8();
    Ecrire({texte.constData(), static_cast<std::size_t>(texte.size())});
    // Qt aborts once the handler of a fatal message returns, so the program ends here. _Exit runs
    // no destructors or exit handlers, and Ecrire has already flushed the text.
    std::_Exit(CodeSansAffichage);
}

} // namespace

QString MessageAffichageInutilisable(const QString& affichage, const QStringList& raisons)
{
    QString texte = affichage.isEmpty()
                        ? QStringLiteral("kaldun : la fenêtre n'a pas pu s'ouvrir.\n")
                        : QStringLiteral("kaldun : la fenêtre n'a pas pu s'ouvrir sur l'affichage "
                                         "indiqué (%1).\n")
                              .arg(affichage);
    texte += QStringLiteral("Raison donnée par Qt :\n");
    for (const QString& raison : raisons) {
        for (const QString& ligne : raison.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            texte += QStringLiteral("    ") + ligne + QLatin1Char('\n');
    }
    return texte;
}

void SignalerSansAffichage()
{
    Ecrire(MessageSansAffichage);
}

GardeAffichage::GardeAffichage()
{
    precedent = qInstallMessageHandler(Intercepter);
}

GardeAffichage::~GardeAffichage()
{
    // Putting the old handler back first sends it whatever is logged during the replay, instead of
    // growing the list under the loop.
    qInstallMessageHandler(precedent);
    for (const MessageRetenu& m : retenus)
        precedent(m.type, QMessageLogContext(nullptr, 0, nullptr, m.categorie), m.texte);
    retenus.clear();
}
