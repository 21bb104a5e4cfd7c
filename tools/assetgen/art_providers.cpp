// Registers the finished art as a picture provider, above the placeholders.
#include "art/art.h"
#include "picture.h"

namespace {
const RegisterPictureProvider kArt("art", 100, drawArtPicture);
}
