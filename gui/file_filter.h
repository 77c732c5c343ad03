// The file dialogs' filter as the model writes it ("desc|pat;pat|desc2|pat2") in Qt's form
// ("desc (pat pat)", "desc2 (pat2)").
#pragma once

#include <QStringList>
#include <string_view>

namespace lumivane::gui {

// One name filter per description; a description left without a pattern shows every file.
QStringList QtNameFilters(std::string_view filter);

}  // namespace lumivane::gui
