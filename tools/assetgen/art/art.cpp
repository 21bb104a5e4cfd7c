// Routes a picture number to the drawer of its kind.
#include "art.h"

#include "art_common.h"
#include "art_parts.h"

namespace {

// The string is a function-local static, so it is built on the first call and is ready even for a
// caller that runs during static initialisation.
std::string& editionNameStore() {
    static std::string name = "2X";
    return name;
}

}  // namespace

const std::string& editionName() { return editionNameStore(); }

void setEditionName(const std::string& name) { editionNameStore() = name; }

// Also returns false for a number the manifest does not list; in both cases `out` is left
// untouched.
bool drawArtPicture(int number, Picture& out) {
    const ManifestEntry* entry = findManifestEntry(number);
    if (entry == nullptr) return false;
    // There is no default, so a new kind needs its own case: without one it would reach the final
    // return and report success with nothing drawn.
    switch (entry->kind) {
        case ArtKind::Fonts: return false;
        case ArtKind::Blank: art::drawBlank(*entry, out); break;
        case ArtKind::Bubble: art::drawBubblePicture(number, *entry, out); break;
        case ArtKind::Field: art::drawFieldPicture(number, *entry, out); break;
        case ArtKind::Character: art::drawCharacterPicture(number, *entry, out); break;
        case ArtKind::Centre: art::drawCentrePicture(number, *entry, out); break;
        case ArtKind::Screen: art::drawScreenPicture(number, *entry, out); break;
        case ArtKind::Cutscene: art::drawCutscenePicture(number, *entry, out); break;
        case ArtKind::Stage: art::drawStagePicture(number, *entry, out); break;
    }
    return true;
}
