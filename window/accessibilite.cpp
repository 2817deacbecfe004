/*
 * Supplies the accessible interfaces for two of the window's classes. Once the factory is
 * installed, Qt calls it with a class name and an object, and gets back an interface or null. A
 * panel's interface adds read-only text, taken from the widget's accessible name at each call, so
 * no copy can go stale.
 */
#include "accessibilite.h"

#include "panneau.h"

#include <QAccessibleWidget>

namespace {

class AccessiblePanneau : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessiblePanneau(Panneau* panneau)
        : QAccessibleWidget(panneau, QAccessible::StaticText)
    {
    }

    // The text interface is a second base with its own address, so the pointer is cast to it
    // before becoming void*.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // A caption is read, never selected or edited.
    void selection(int, int* debut, int* fin) const override { *debut = *fin = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The end is exclusive: 0 and 3 give the first three characters.
    QString text(int debut, int fin) const override { return Legende().mid(debut, fin - debut); }
    int characterCount() const override { return static_cast<int>(Legende().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* debut, int* fin) const override
    {
        *debut = 0;
        *fin = characterCount();
        return {};
    }

private:
    // The caption as last announced, which is the one on screen.
    QString Legende() const { return widget()->accessibleName(); }
};

QAccessibleInterface* Fabrique(const QString& classe, QObject* objet)
{
    // The class name is what justifies the unchecked cast.
    if (classe == QLatin1String("Panneau"))
        return new AccessiblePanneau(static_cast<Panneau*>(objet));
    // A plain top-level widget would be a "filler"; the reader looks for a frame to read its title.
    if (classe == QLatin1String("TFormKalDun"))
        return new QAccessibleWidget(static_cast<QWidget*>(objet), QAccessible::Window);
    // Null lets Qt go on to its other factories and the base classes.
    return nullptr;
}

} // namespace

void InstallerAccessibilite()
{
    QAccessible::installFactory(Fabrique);
}
