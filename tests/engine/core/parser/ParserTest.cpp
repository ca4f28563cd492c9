/*
 * Checks how a script's text becomes a tree of parser::Node: a type word, optionally a value word,
 * and a "{" that opens a block of children. Quotes hold spaces, "//" starts a comment, and errors
 * name the node at fault. The outline helper turns a tree into one line of "type=value" pairs with
 * children in braces, so most tests compare a whole tree as a single string. Later tests cover
 * typed value readings, child lookups, the ParseTreeFactory cache, reading from a stream that
 * cannot seek, and nodes that outlive their tree.
 */
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/parser/ScriptText.h"
#include "harness/ErrorText.h"

using parser::Node;
using NodePtr = boost::shared_ptr<Node>;
using harness::errorOf;

namespace parser_test
{


NodePtr parse(const std::string& text)
{
    return scriptTree(text);
}

std::string parseError(const std::string& text)
{
    // Returns the text of the error the parse raised; tests expect any real failure to differ from
    // "no error".
    return errorOf([&] { parse(text); });
}

// "type=value" of every top-level node, children in braces.
std::string outline(const NodePtr& node)
{
    std::string text;
    // Children are joined by single spaces, and a child that has children of its own gets its
    // outline in braces, so "a{ b 1 }" becomes "a={b=1}".
    for (const auto& child : node->getChildren())
    {
        text += text.empty() ? "" : " ";
        text += child->getType() + "=" + child->getValue();
        if (!child->isLeaf())
            text += "{" + outline(child) + "}";
    }
    return text;
}


TEST(ScriptReading, TokensAndBlocks)
{
    struct Case
    {
        const char* script;
        const char* outline;
    };
    // Numbers are stored as formatted floats with nine significant digits, so 0.1 shows as
    // 0.100000001 and 007 as 7. true and false become 1 and 0, and null becomes an empty value.
    // Inside quotes each run of whitespace becomes one space, quote marks are dropped and a
    // trailing space is trimmed. "//" starts a comment only at the start of a word, so a//b is
    // kept. A "}" inside a word and "{}" as a word are plain text.
    const Case cases[] = {
        {"mass 0.1\n", "mass=0.100000001"},
        {"a 007\nb 1e3\nc 2.50\nd -0\n", "a=7 b=1000 c=2.5 d=-0"},
        {"a true\nb false\nc null{ }\n", "a=1 b=0 c="},
        {"a inf\nb -infinity\nc nan\n", "a=infinity b=-infinity c=nan"},
        {"name \"Old  Hall\"\n", "name=Old Hall"},
        {"name \"Old\n\tHall\" next 1\n", "name=Old Hall next=1"},
        {"name \"a\"b\"\n", "name=ab"},
        {"name \"spaced \"\n", "name=spaced"},
        {"a \"b  \" c 1\n", "a=b c=1"},
        {"\"x  y\" 2\n", "x y=2"},
        {"// heading\na 1 // trailing words\nb 2\n", "a=1 b=2"},
        {"url a//b\n", "url=a//b"},
        {"a{ b 1 }\n", "a={b=1}"},
        {"a\n{\n  b 1\n}\n", "a={b=1}"},
        {"a 5{ b 1 }\n", "a=5{b=1}"},
        {"a 5 { b 1 }\n", "a=5{b=1}"},
        {"a{ }\nb { }\nc 1\n", "a= b= c=1"},
        {"a null\n  b 1\n}\n", "a={b=1}"},
        {"a{ b{ c 1 } d 2 }\n", "a={b={c=1} d=2}"},
        {"a} 1\nb {}\n", "a}=1 b={}"},
        {"a 1", "a=1"},
        {"a 1\nb", "a=1"},
        {"a 1 b 2", "a=1 b=2"},
        {"a 1\n// only a comment", "a=1"},
        {"", ""},
        {"\n\t \r\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outline(parse(c.script)), c.outline) << "script: " << c.script;
}

TEST(ScriptReading, OddBytesAreOrdinaryCharacters)
{
    // Built with an explicit length of 11 so the NUL byte stays in the script; NUL and bytes above
    // 0x7f count as word characters.
    const std::string script("a\0b 1\n\xff\x80 2\n", 11);
    EXPECT_EQ(outline(parse(script)), std::string("a\0b=1 \xff\x80=2", 10));
}

// The scanner classes bytes as whitespace many at a time: words and gaps of
// every length, of every kind of whitespace, wherever they fall in the text,
// read as they are written.
TEST(ScriptReading, WordsAndGapsOfAnyLength)
{
    // All six bytes that std::isspace treats as whitespace in the C locale.
    const std::string whitespace = " \t\n\v\f\r";
    std::mt19937 random(47);
    std::uniform_int_distribution<int> length(1, 150);
    for (int script = 0; script < 20; ++script)
    {
        std::string text, expected;
        for (int node = 0; node < 100; ++node)
        {
            // Each word is 1 to 150 characters long and starts with a letter, so none reads as a
            // number and its text comes back unchanged.
            const std::string type = "t" + std::string(length(random) - 1, 'a');
            const std::string value = "v" + std::string(length(random) - 1, 'b');
            for (const std::string* word : {&type, &value})
            {
                // Each word is preceded by a gap of 1 to 150 bytes of mixed whitespace.
                for (int gap = length(random); gap > 0; --gap)
                    text += whitespace[random() % whitespace.size()];
                text += *word;
            }
            expected += (expected.empty() ? "" : " ") + type + "=" + value;
        }
        EXPECT_EQ(outline(parse(text)), expected) << "script " << script;
    }
}

// A stream that cannot seek, so it cannot tell its size up front.
class OneWayBuffer : public std::streambuf
{
public:
    explicit OneWayBuffer(std::string text) : text(std::move(text))
    {
        // The get area covers the owned string. No seek functions are overridden, so
        // std::streambuf's defaults make seeking fail.
        setg(&this->text[0], &this->text[0], &this->text[0] + this->text.size());
    }

private:
    std::string text;
};

class OneWayFiles : public parser::ParserStreamFactory
{
public:
    explicit OneWayFiles(std::string text) : buffer(std::move(text)) {}

    boost::shared_ptr<parser::ParserStream> createStream(const std::string&) override
    {
        // Every stream reads the one shared buffer, with "{" and "}" as block marks and "//" as
        // the comment mark.
        return boost::make_shared<parser::BasicParserStream>(boost::make_shared<std::istream>(&buffer), "{",
                                                             "}", "//");
    }

private:
    OneWayBuffer buffer;
};

TEST(ScriptReading, AStreamOfUnknownSizeReadsTheSame)
{
    std::string script;
    // A long script with blocks and quoted text, so that reading without a known size can be
    // compared against the normal parse.
    for (int i = 0; i < 2000; ++i)
        script += "a" + std::to_string(i) + "{ name \"Old  Hall\" x 1.5 }\n";
    auto files = boost::make_shared<OneWayFiles>(script);
    EXPECT_EQ(outline(parser::ParseTreeFactory(files).getTree("script")), outline(parse(script)));
}

TEST(ScriptReading, RootNamesItself)
{
    NodePtr root = parse("a 1\n");
    // The root carries "root" as both its type and its value, which lookup errors show as "root
    // root".
    EXPECT_EQ(root->getType(), "root");
    EXPECT_EQ(root->getValue(), "root");
}

TEST(ScriptReading, BadScriptsFailClearly)
{
    // An unclosed block is named by its type and value, and a type with nothing after it is
    // reported the same way.
    EXPECT_EQ(parseError("a{\n b 1\n"), "Node \"a \" isn't closed properly!");
    EXPECT_EQ(parseError("a 5{\n b 1\n"), "Node \"a 5\" isn't closed properly!");
    EXPECT_EQ(parseError("a\n"), "Node \"a \" isn't closed properly!");
    // An unclosed quote and 100000 opening braces only need to fail, with any message.
    EXPECT_NE(parseError("name \"Old Hall\n"), "no error");
    EXPECT_NE(parseError("a{ name \"Old Hall }\n"), "no error");
    EXPECT_NE(parseError(std::string(100000, '{') + "\n"), "no error");

    std::string deep;
    // 5000 open blocks exceed the nesting limit, and the error names the node by its type.
    for (int level = 0; level < 5000; ++level)
        deep += "a{ ";
    EXPECT_EQ(parseError(deep), "Node \"a \" is nested too deeply!");
}

TEST(ScriptValues, TypedReadings)
{
    struct Case
    {
        const char* value;
        const char* text;
        float number;
        int integer;
        bool flag;
    };
    // Each reading is independent: a value with a fraction, such as 1.5, reads as 0 through
    // getIntValue. 2147483647 is stored as the nearest float, 2147483648, which is past the int
    // range, so its int reading is 0. Only lowercase true counts as the keyword; True and yes stay
    // as text and read as 0.
    const Case cases[] = {
        {"0.1", "0.100000001", 0.1f, 0, true},
        {"true", "1", 1, 1, true},
        {"false", "0", 0, 0, false},
        {"1", "1", 1, 1, true},
        {"2", "2", 2, 2, false},
        {"-1", "-1", -1, -1, false},
        {"1.5", "1.5", 1.5f, 0, false},
        {"-0.5", "-0.5", -0.5f, 0, true},
        {"2.5", "2.5", 2.5f, 0, false},
        {"0.7", "0.699999988", 0.7f, 0, true},
        {"123456", "123456", 123456, 123456, false},
        {"1e9", "1e+09", 1e9f, 1000000000, false},
        {"2147483647", "2.14748365e+09", 2147483648.0f, 0, false},
        {"-2147483648", "-2.14748365e+09", -2147483648.0f, 0, false},
        {"-inf", "-infinity", -std::numeric_limits<float>::infinity(), 0, false},
        {"Hall", "Hall", 0, 0, false},
        {"True", "True", 0, 0, false},
        {"yes", "yes", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        Node node("x", c.value);
        EXPECT_EQ(node.getValue(), c.text) << c.value;
        EXPECT_EQ(node.getFloatValue(), c.number) << c.value;
        EXPECT_EQ(node.getIntValue(), c.integer) << c.value;
        EXPECT_EQ(node.getBoolValue(), c.flag) << c.value;
    }

    Node absent("x", "");
    EXPECT_EQ(absent.getValue(), "");
    EXPECT_EQ(absent.getFloatValue(), 0);
    EXPECT_EQ(absent.getIntValue(), 0);
    EXPECT_FALSE(absent.getBoolValue());
}

TEST(ScriptValues, TypedChildrenUseTheDefaultOnlyWhenAbsent)
{
    // "x{ }" gives x an empty value.
    NodePtr entry = parse("entry{ x{ } name Hall count 2.5 on 1 }\n")->getChild("entry", true);
    // A present child whose value is empty or not whole gives its own reading of 0 rather than the
    // default; only a missing child takes the default.
    EXPECT_EQ(entry->getFloatChild("x", 7), 0);
    EXPECT_EQ(entry->getStringChild("x", "default"), "");
    EXPECT_EQ(entry->getIntChild("count", 9), 0);
    EXPECT_TRUE(entry->getBoolChild("on", false));
    EXPECT_EQ(entry->getStringChild("name", "default"), "Hall");
    EXPECT_EQ(entry->getFloatChild("missing", 7), 7);
    EXPECT_EQ(entry->getIntChild("missing", 9), 9);
    EXPECT_TRUE(entry->getBoolChild("missing", true));
    EXPECT_EQ(entry->getStringChild("missing", "default"), "default");
}

TEST(ScriptValues, ChildLookups)
{
    NodePtr root = parse("vector position{ x 1 }\nsize 2\nlabel Hall\nscale 1.5\nsize 3\n");
    // With two size children the first one is found, and type matching is case-sensitive.
    EXPECT_EQ(root->getChild("size", true)->getValue(), "2");
    EXPECT_FALSE(root->getChild("Size", false));
    EXPECT_EQ(root->getChildByValue("position", true)->getType(), "vector");
    EXPECT_EQ(root->getChildByValue("1.5", true)->getType(), "scale");
    // Text holds the number 0, so it matches "0" too.
    EXPECT_EQ(root->getChildByValue("0", true)->getType(), "vector");
    EXPECT_EQ(root->getChildByTypeOrValue("position", true)->getType(), "vector");
    EXPECT_EQ(root->getChildByTypeOrValue("label", true)->getValue(), "Hall");
    // With false, a failed lookup gives an empty pointer instead of throwing.
    EXPECT_FALSE(root->getChildByTypeOrValue("nothing", false));

    struct Case
    {
        std::function<void()> lookup;
        const char* error;
    };
    NodePtr size = root->getChild("size", true);
    NodePtr label = root->getChild("label", true);
    // Each error names the searched node by type and value and says which kind of lookup failed.
    const Case cases[] = {
        {[&] { root->getChild("nothing", true); },
         "Node \"root root\" don't have any child with type equal to nothing!"},
        {[&] { size->getChildByValue("x", true); },
         "Node \"size \" don't have any child with value equal to x!"},
        {[&] { label->getChildByTypeOrValue("x", true); },
         "Node \"label Hall\" don't have any child with type or value equal to x!"},
        {[&] { root->getChild("vector", true)->getChild("y", true); },
         "Node \"vector position\" don't have any child with type equal to y!"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.lookup();
            ADD_FAILURE() << "no error for " << c.error;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

TEST(ParseTreeFactory, CachesEachFileOnce)
{
    // TextStreamFactory serves texts from its files map and counts the opens of each name in
    // opened.
    auto files = boost::make_shared<TextStreamFactory>();
    files->files["good"] = "a 1\n";
    files->files["bad"] = "a{\n";
    parser::ParseTreeFactory factory(files);

    NodePtr first = factory.getTree("good");
    files->files["good"] = "b 2\n";
    // Changing the text after the first parse has no effect: the cached tree is returned and the
    // file is opened only once.
    EXPECT_EQ(factory.getTree("good"), first);
    EXPECT_EQ(files->opened["good"], 1);

    // A failed parse is not cached, so the next call opens the file again and sees the new text.
    EXPECT_THROW(factory.getTree("bad"), std::runtime_error);
    files->files["bad"] = "a{ }\n";
    EXPECT_EQ(outline(factory.getTree("bad")), "a=");
    EXPECT_EQ(files->opened["bad"], 2);

    // A name with no file throws.
    EXPECT_THROW(factory.getTree("missing"), std::runtime_error);
}

// A large script takes the parse's memory in many blocks; once its tree is
// gone, the next parse builds in memory the last one used and reads the same.
TEST(ParseTreeFactory, ALargeScriptReadsTheSameWhenParsedAgain)
{
    std::string script;
    for (int i = 0; i < 3000; ++i)
        script += "crate" + std::to_string(i) + ".object{ name \"Crate  " + std::to_string(i) + "\" mass " +
                  std::to_string(i) + ".5 vector position{ x 1 } }\n";
    const std::string first = outline(parse(script));
    EXPECT_EQ(outline(parse(script)), first);
    EXPECT_NE(first.find(" crate2999.object={name=Crate 2999 mass=2999.5 vector=position{x=1}}"), std::string::npos);
}

// Nodes share their tree's memory: any one kept alone keeps what it needs,
// whichever thread lets it go last.
TEST(ParseTreeFactory, ANodeOutlivesItsTreeAndFactory)
{
    NodePtr kept;
    {
        auto files = boost::make_shared<TextStreamFactory>();
        files->files["crate"] = "crate.object{ name \"Old  Hall\" vector position{ x 1.5 } }\n";
        parser::ParseTreeFactory factory(files);
        // This node is kept after the factory and its tree go out of scope.
        kept = factory.getTree("crate")->getChild("crate.object", true);
    }
    EXPECT_EQ(outline(kept), "name=Old Hall vector=position{x=1.5}");

    NodePtr position = kept->getChild("vector", true);
    kept.reset();
    // The last reference is released on another thread, and join waits for that before the check.
    std::thread([&position] { position.reset(); }).join();
    EXPECT_FALSE(position);
}

} // namespace parser_test
