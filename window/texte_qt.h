#pragma once

#include <QString>
#include <string_view>

// The exercise's UTF-8 texts as Qt strings.
QString QtTexte(std::string_view texte);

// Messages break lines with a lone carriage return; a plain label only breaks at line feeds.
QString TexteAffichable(std::string_view texte);
