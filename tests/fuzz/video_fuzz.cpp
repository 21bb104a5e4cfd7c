// The logo video: any file is opened as the front end opens it; one that opens is played, paused,
// played again, its frames read at several times, and closed.
#include <cstdint>

#include "backend.h"
#include "fuzz_support.h"
#include "host/mci.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::dir() + "/Quillstone.avi";
    fuzz::writeFile(path, data, size);
    host::MciDeviceId id = 0;
    if (host::mciOpenVideo(path, id) != host::MciError::None) return 0;
    host::mciPlayVideo(id, host::MciFlags::MCI_NOTIFY, 0);
    int width = 0, height = 0;
    const std::uint16_t* pixels = nullptr;
    volatile std::uint32_t sum = 0;
    for (int i = 0; i < 6; ++i) {
        if (i == 3) host::mciPauseVideo(id);
        if (i == 4) host::mciPlayVideo(id, host::MciFlags::None, 0);
        if (host::mciVideoFrame(id, width, height, pixels)) {
            sum = sum + pixels[0] + pixels[static_cast<std::size_t>(width) * height - 1];
        }
        for (int t = 0; t < 200; ++t) host::detail::backend().millis();
    }
    host::mciCloseVideo(id);
    return 0;
}
