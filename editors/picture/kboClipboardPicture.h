// The picture the clipboard offers the picture dialog, taken as a file's
// picture is: the bytes of a raster format the program reads, decoded
// within the pixel budget; else an image this program put there itself,
// within the same budget. An image offered only in another format (SVG,
// which may name other files) is no picture here.
#pragma once

class QMimeData;
class TPicture;

// Loads Picture from Mime and answers true; answers false, the picture
// unchanged, when Mime offers no picture. Raises EInvalidGraphic for a
// picture refused (broken, or over the budget of the current pixel
// account), the picture unchanged.
bool kboPasteClipboardPicture(const QMimeData* mime, TPicture& picture);
