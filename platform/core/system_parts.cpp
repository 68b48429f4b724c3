// The system side's controls and picture holder, from the entries every system side
// defines (side_parts.h). Apart from the side's table, so that a program with no
// controls or picture links neither (nor the fonts and decoders behind them).
#include "platform/core/side_parts.h"

namespace platform {

const SideControls& SystemControls() {
  static constexpr SideControls CONTROLS = {MakeScrollBar, FreeScrollBar, ShowScrollBar, SetScrollSteps,
                                            MakeLabel,     FreeLabel,     SetLabelText};
  return CONTROLS;
}

const SidePictures& SystemPictures() {
  static constexpr SidePictures PICTURES = {MakePicture,   FreePicture,  SetPicture, SetPictureFont,
                                            PictureFamily, PrintPicture, PictureDc};
  return PICTURES;
}

}  // namespace platform
