#include "setup/base_name.h"

#include "platform/dos_path.h"
#include "platform/run_error.h"

namespace aw {

bool isDosBaseName(std::string_view name) {
    if (name.empty() || name.size() > 8 || name.find('.') != std::string_view::npos) return false;
    if (name.back() == ' ') return false;
    try {
        dosName(name);  // refuses separators, drive colons, wildcards, blanks and device names
        return true;
    } catch (const RunError&) {
        return false;
    }
}

}  // namespace aw
