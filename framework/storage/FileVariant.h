#pragma once

namespace orvo {

// The three files kept on disk for one logical file name.
enum class FileVariant { Main = 0, Backup = 1, Temp = 2 };

// Return "Main", "Backup", "Temp", or the number for any other value.
const char* FileVariantName(FileVariant variant);

}  // namespace orvo
