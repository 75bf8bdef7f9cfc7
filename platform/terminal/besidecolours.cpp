/*
 * Picks how a picture can be coloured from the terminal's colour depth and locale, and words the
 * reason where none can be shown.
 */
#include "platform/terminal/besidecolours.h"

namespace platform {

BesideColours ChooseBesideColours(ColourDepth depth, bool utf8) {
  if (!utf8) {
    return BesideColours::None;
  }
  switch (depth) {
    case ColourDepth::TrueColour:
      return BesideColours::TrueColour;
    case ColourDepth::Palette256:
      return BesideColours::Palette256;
    default:
      return BesideColours::None;
  }
}

std::string WhyNoPicture(ColourDepth depth, bool utf8) {
  // Asking ChooseBesideColours gives a reason exactly where it chooses None; without UTF-8 the
  // locale is named, whatever the depth.
  if (ChooseBesideColours(depth, utf8) != BesideColours::None) {
    return {};
  }
  if (!utf8) {
    return "No picture: the locale is not UTF-8";
  }
  switch (depth) {
    case ColourDepth::Sixteen:
      return "No picture in the terminal's 16 colours";
    case ColourDepth::Eight:
      return "No picture in the terminal's 8 colours";
    default:
      return "No picture: the terminal shows no colours";
  }
}

}  // namespace platform
