// Routes a picture number to the drawer of its kind.
#include "art.h"

#include "art_common.h"
#include "art_parts.h"

bool drawArtPicture(int number, Picture& out) {
    const PictureSpec* spec = findPictureSpec(number);
    if (spec == nullptr) return false;
    switch (spec->kind) {
        case ArtKind::Fonts: return false;
        case ArtKind::Blank: art::drawBlank(*spec, out); break;
        case ArtKind::Bubble: art::drawBubblePicture(number, *spec, out); break;
        case ArtKind::Field: art::drawFieldPicture(number, *spec, out); break;
        case ArtKind::Character: art::drawCharacterPicture(number, *spec, out); break;
        case ArtKind::Centre: art::drawCentrePicture(number, *spec, out); break;
        case ArtKind::Screen: art::drawScreenPicture(number, *spec, out); break;
        case ArtKind::Cutscene: art::drawCutscenePicture(number, *spec, out); break;
        case ArtKind::Stage: art::drawStagePicture(number, *spec, out); break;
    }
    return true;
}
