/*
 * Builds the same 5000 crate entries once, as engine script text and as JSON, then times the
 * engine's parse-tree factory on the script against RapidJSON on the JSON. content() makes both
 * texts on first use and keeps them for the whole process, so the in-memory stream factory can
 * hold a reference to the script. Each benchmark reports its own text's bytes but the same node
 * count, so the two compare on equal content.
 */
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <rapidjson/document.h>

#include "engine/core/parser/BasicParserStream.h"
#include "engine/core/parser/ParseTreeFactory.h"

namespace
{

const int ENTRIES = 5000;
// Each entry counts 14 nodes: the entry, mesh, mass, static, position with x, y and z, orientation
// with w, x, y and z, and sound.
const int NODES_PER_ENTRY = 14;

// One script and the same content as JSON: entries with text, numbers,
// booleans, nested vectors and quaternions and a quoted value.
struct Content
{
    std::string script;
    std::string json;
};

Content makeContent()
{
    std::ostringstream script, json;
    json << "{";
    for (int i = 0; i < ENTRIES; ++i)
    {
        // y is (i % 7) * 1.5; for i = 10 the position is x 2.5, y 4.5, z -1.25, written alike into
        // both texts.
        float x = i * 0.25f, y = i % 7 * 1.5f, z = -i * 0.125f;
        script << "crate" << i << ".object {\n"
               << "    mesh crate_" << i % 13 << ".mesh\n"
               << "    mass " << 10 + i % 5 << ".5\n"
               << "    static " << (i % 2 ? "true" : "false") << "\n"
               << "    vector position { x " << x << " y " << y << " z " << z << " }\n"
               << "    quaternion orientation { w 0.707 x 0 y 0.707 z 0 }\n"
               << "    sound \"crate hit " << i % 3 << ".ogg\" // played on impact\n"
               << "}\n";
        // A comma goes before every entry but the first, so the object stays valid JSON.
        json << (i ? "," : "") << "\"crate" << i << ".object\":{"
             << "\"mesh\":\"crate_" << i % 13 << ".mesh\","
             << "\"mass\":" << 10 + i % 5 << ".5,"
             << "\"static\":" << (i % 2 ? "true" : "false") << ","
             << "\"position\":{\"x\":" << x << ",\"y\":" << y << ",\"z\":" << z << "},"
             << "\"orientation\":{\"w\":0.707,\"x\":0,\"y\":0.707,\"z\":0},"
             << "\"sound\":\"crate hit " << i % 3 << ".ogg\"}";
    }
    json << "}";
    return {script.str(), json.str()};
}

const Content& content()
{
    static const Content made = makeContent();
    return made;
}

class TextStreamFactory : public parser::ParserStreamFactory
{
public:
    explicit TextStreamFactory(const std::string& text) : text(text) {}

    // The requested name is ignored: each call gets a fresh stream over the same script, with
    // braces marking blocks and "//" starting a comment.
    boost::shared_ptr<parser::ParserStream> createStream(const std::string&) override
    {
        auto stream = boost::make_shared<std::istringstream>(text);
        return boost::make_shared<parser::BasicParserStream>(stream, "{", "}", "//");
    }

private:
    // Held by reference: the text must outlive the factory, which content()'s static storage
    // provides.
    const std::string& text;
};

} // namespace

// Bytes per second of each own text; items per second count the same nodes in
// both, so the two compare on equal content.
static void ParseScript(benchmark::State& state)
{
    const std::string& script = content().script;
    auto files = boost::make_shared<TextStreamFactory>(script);
    for (auto _ : state)
    {
        parser::ParseTreeFactory factory(files);
        benchmark::DoNotOptimize(factory.getTree("crates"));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script.size()));
    state.SetItemsProcessed(state.iterations() * ENTRIES * NODES_PER_ENTRY);
}
BENCHMARK(ParseScript)->Unit(benchmark::kMillisecond);

// The peer: RapidJSON building its document from the same content.
static void ParseJsonWithRapidJson(benchmark::State& state)
{
    const std::string& json = content().json;
    for (auto _ : state)
    {
        rapidjson::Document document;
        document.Parse(json.c_str(), json.size());
        // A text that fails to parse ends the benchmark with this error instead of a figure.
        if (document.HasParseError())
            state.SkipWithError("the JSON text does not parse");
        benchmark::DoNotOptimize(document.MemberCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
    state.SetItemsProcessed(state.iterations() * ENTRIES * NODES_PER_ENTRY);
}
BENCHMARK(ParseJsonWithRapidJson)->Unit(benchmark::kMillisecond);
