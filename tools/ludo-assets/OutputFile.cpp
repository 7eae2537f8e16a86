/*
 * Creates the target's folders, writes the bytes to a neighbouring .part file and renames that
 * over the target.
 */
#include "tools/ludo-assets/OutputFile.h"

#include <fstream>
#include <string>

#include "tools/ludo-assets/SourceError.h"

namespace ludo_assets {

void writeOutput(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    const std::filesystem::path temporary = file.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw SourceError(temporary.string() + ": cannot be written");
    }
    // The stream is closed by now, and the rename replaces an existing target in one step.
    std::filesystem::rename(temporary, file);
}

}  // namespace ludo_assets
