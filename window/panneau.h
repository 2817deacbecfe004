#pragma once

#include "annonce.h"

#include <QColor>
#include <QString>
#include <QWidget>

// A filled rectangle with a centred one-line caption and up to two 1-pixel bevels, painted
// the same way under every style. A screen reader knows the caption as the panel's accessible
// name, given as the caption is painted.
class Panneau : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(Biseau BevelOuter READ BevelOuter WRITE setBevelOuter)
    Q_PROPERTY(Biseau BevelInner READ BevelInner WRITE setBevelInner)

public:
    enum Biseau { bvNone, bvRaised, bvLowered };
    Q_ENUM(Biseau)

    explicit Panneau(QWidget* parent = nullptr);

    QString Caption() const { return caption; }
    void setCaption(const QString& texte);
    QColor Color() const { return couleur; }
    void setColor(const QColor& c);
    QColor FontColor() const { return couleurPolice; }
    void setFontColor(const QColor& c);
    Biseau BevelOuter() const { return biseauExterieur; }
    void setBevelOuter(Biseau biseau);
    Biseau BevelInner() const { return biseauInterieur; }
    void setBevelInner(Biseau biseau);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AnnoncerLegende();

    QString caption;
    QColor couleur = Qt::lightGray;
    QColor couleurPolice = Qt::black;
    Biseau biseauExterieur = bvRaised;
    Biseau biseauInterieur = bvNone;
    AnnonceDifferee annonce{*this, [this] { AnnoncerLegende(); }};
};
