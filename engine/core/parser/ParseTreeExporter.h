#pragma once

#include <fstream>

namespace parser
{

// Kept by the engine root; nothing is written through it.
class ParseTreeExporter
{
private:
    std::ofstream file;
};

} // namespace parser
