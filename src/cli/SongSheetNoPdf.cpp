// Builds without cairo (the pure build, the browser) print the SVG sheet only.

#include "cli/SongSheet.h"

namespace cli {

std::string writeSheetPdf(const std::vector<SheetPage>&, PageSize, const std::string&) {
    return "PDF output is not built into this strumora-cli (it needs cairo); use --svg";
}

std::optional<std::string> sheetPdf(const std::vector<SheetPage>&, PageSize, std::string& error) {
    error = "PDF is not built into this build (it needs cairo)";
    return std::nullopt;
}

}  // namespace cli
