// Looks up emoji bodies in an Iconify icon set ("icons.json"): each body is an SVG fragment
// meant for <svg viewBox="0 0 width height">, 128 x 128 for the Noto set.
#pragma once

#include <string>

namespace art {

class IconSet {
  public:
    bool Load(const std::string& path, std::string& error);
    // The body of the icon, or false when the set has no icon of that name.
    bool Body(const std::string& name, std::string& body) const;

  private:
    std::string json_;
};

}  // namespace art
