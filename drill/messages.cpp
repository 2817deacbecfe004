#include "messages.h"

#include "texte_nombre.h"

std::string MessageCalculFaux(std::int32_t somme)
{
    return "   CALCUL FAUX !\r\r   La réponse correcte est " + TexteDecimal(somme) + "   ";
}

std::string TexteScore(unsigned justes, unsigned calculs)
{
    return TexteDecimal(static_cast<std::int32_t>(justes)) + " / " +
           TexteDecimal(static_cast<std::int32_t>(calculs));
}
