// A contact sheet: every rendered picture scaled into a labelled cell on one page, over a
// checkerboard so that transparent parts show.
#pragma once

#include <string>
#include <vector>

namespace art {

bool MakeContactSheet(const std::string& outPath, int columns, int cellWidth, int cellHeight,
                      const std::vector<std::string>& pictures, std::string& error);

}  // namespace art
