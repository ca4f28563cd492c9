// Runs the fuzz target over saved inputs, so builds without libFuzzer check
// the corpus too.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    int files = 0;
    for (int argument = 1; argument < argc; ++argument)
    {
        // Each argument is a folder walked recursively; every regular file in it is one input,
        // read whole in binary.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[argument]))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            // The return value is ignored; a crash or abort inside the target ends the run.
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++files;
        }
    }
    std::cout << "Replayed " << files << " inputs\n";
    // Exit status 1 when no input was found, so a wrong or empty folder fails the check.
    return files > 0 ? 0 : 1;
}
