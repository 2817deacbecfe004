#pragma once

#include <functional>

class QWidget;

// Tells assistive technologies of a change no sooner than the window paints it: once the event
// loop runs again, whatever was asked in between told once, from the widget's state then. So a
// text that is replaced before the next paint is never spoken. A hidden widget tells at once:
// there is nothing to paint, and a reader reads the window whole when it shows.
class AnnonceDifferee {
public:
    AnnonceDifferee(QWidget& widget, std::function<void()> annonce);

    void Demander();

private:
    QWidget& widget;
    const std::function<void()> annonce;
    bool prevue = false;
};
