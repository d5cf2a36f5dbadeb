// The toolkit's bitmaps are the embedded skin (resources/): installs the
// lookup through which every CBitmap finds its PNG data by resource number.
// Any thread; installing it again changes nothing.
#pragma once

void useEmbeddedSkin();
