#pragma once
// Pictures of the screen: the frame as it stands written as a PNG file of the host (the headless
// `snapshot` command and the tests).
#include <string>

namespace aw::resident {

class ResidentKernel;

// The frame as PNG bytes; false, with the reason in `why`, when it cannot be encoded.
bool encodeScreenPicture(ResidentKernel& k, std::string& png, std::string* why = nullptr);
// False, with the reason in `why`, when the file cannot be written.
bool writeScreenPicture(ResidentKernel& k, const std::string& hostFile, std::string* why = nullptr);

}  // namespace aw::resident
