/*
 * Checks how values cross between the program and its pages, first through a live page and then
 * through the parser and decoder alone. On the wire each array starts with the tag "a", and other
 * tags mark what JSON cannot express, such as "u" for undefined and "n" for special numbers. The
 * tests with a page send values both ways and compare them at either end. Those without one feed
 * text to the functions in detail and compare what these print back.
 */
#include "engine/browser/detail/Json.h"
#include "engine/browser/detail/Wire.h"
#include "engine/tools/String.h"
#include "tests/browser/BrowserTest.h"

namespace kro::browser {
namespace {

using namespace std::string_literals;
using Values = BrowserTest;

TEST_F(Values, KeepTheirTypesInBothDirections)
{
    // The page keeps the value in a global so that a later call can look at it from the page's
    // side.
    load("<script>page.echo = x => x; page.keep = x => { window.kept = x; }</script>");

    using Type = JSValue::Type;
    // The integers end at the limits of 32 bits: -(2 ** 31) still fits, 2 ** 31 is one too many
    // and becomes a double.
    const std::pair<const char*, Type> kCases[] = {
        {"undefined", Type::Undefined}, {"null", Type::Null},       {"false", Type::Boolean},
        {"-(2 ** 31)", Type::Integer},  {"2 ** 31", Type::Double},  {"0.1", Type::Double},
        {"1e21", Type::Double},         {"5e-324", Type::Double},   {"NaN", Type::Double},
        {"-Infinity", Type::Double},    {"Infinity", Type::Double}, {"''", Type::String},
    };
    for (const auto& [code, type] : kCases) {
        EXPECT_EQ(evaluate(code).getType(), type) << code;
        // Object.is is needed because === would call NaN different from itself and would not tell
        // 0 from -0.
        EXPECT_EQ(json("Object.is(Native.call('echo', "s + code + "), " + code + ")"), "true") << code;
    }
    // Widened to a double, this is 0.10000000149011612, so printing it with too few digits would
    // change it.
    EXPECT_EQ(m_page.invoke("echo", {double{0.1F}}).asDouble(), double{0.1F});
    // Pages are told that a whole number of 32 bits arrives as an integer, and -0 is one to them.
    EXPECT_EQ(evaluate("-0").getType(), Type::Integer);
    EXPECT_EQ(json("Object.is(Native.call('echo', -0), 0)"), "true");
    // A function becomes null in an array, where leaving it out would shift its neighbours, and
    // vanishes from an object, as does a property whose getter throws. The array ['u'] looks like
    // the wire's undefined but must stay an array.
    EXPECT_EQ(json(R"(Native.call('echo', {z: [1, ['u'], {}, print], a: null, f() {}, get bad() { throw 1; }}))"),
              R"({"z":[1,["u"],{},null],"a":null})");

    JSObject object;
    object.addProperty("__proto__", 1);
    // The object is added to itself, yet the inner one holds only what was there before this line,
    // so no cycle arises. The name __proto__ must arrive as a plain property and not set the
    // prototype.
    object.addProperty("earlier", object);
    m_page.invoke("keep", {object});
    EXPECT_EQ(json("kept"), R"({"__proto__":1,"earlier":{"__proto__":1}})");
}

TEST_F(Values, AnyStringCrossesAsData)
{
    // The page spoils the very functions that a bridge would use for its messages. Calls must work
    // all the same.
    load(R"(<script>
        page.echo = x => x;
        Array.prototype.toJSON = () => 'spoilt';
        JSON.parse = window.prompt = null;
        </script>)");

    const std::string kReplaced = "\uFFFD";
    // An empty second string means that the text arrives unchanged. Otherwise each byte that is
    // not valid UTF-8 gives one replacement character: the encoded surrogate has three such bytes
    // and the cut-off sequence two, which makes five.
    const std::pair<std::string, std::string> kCases[] = {
        {R"('"); window.hit = 1; ("\' \\ \u0041 `${window.hit = 1}`)", {}},
        {"</script><script>window.hit = 1</script>", {}},
        {"\r\n\n\r\t\b\f\x1f\x7f \u2028\u2029\uFEFF\uFFFF", {}},
        {"a\0b"s, {}},
        {"é€\U0001F600", {}},
        {std::string(1 << 20, '"'), {}},
        {"a\xff\xc3\"", "a" + kReplaced + kReplaced + '"'},
        {"\xed\xa0\x80\xe2\x82", kReplaced + kReplaced + kReplaced + kReplaced + kReplaced},
    };
    for (const auto& [text, mended] : kCases) {
        const std::string& expected = mended.empty() ? text : mended;
        JSObject object;
        // The text serves as name and value at once, as both have to survive the crossing.
        object.addProperty(text, text);
        EXPECT_TRUE(m_page.invoke("echo", {object}).asObject().getProperty(expected).asString() == expected)
            << text.substr(0, 50);

        m_handlers["text"] = [value = text](const JSArray&) { return value; };
        EXPECT_TRUE(evaluate("Native.call('echo', Native.call('text'))").asString() == expected) << text.substr(0, 50);
        // As the name of a method that does not exist, the text must give undefined and not run as
        // code. Had any of it run, window.hit would be set at the end.
        EXPECT_TRUE(m_page.invoke(text, {}).isUndefined());
    }
    // A lone surrogate has no UTF-8 form, so it is replaced too.
    EXPECT_EQ(evaluate(R"('a\ud800b')").asString(), "a" + kReplaced + "b");
    EXPECT_TRUE(evaluate("window.hit").isUndefined());
}

TEST_F(Values, CyclesAreCutAndSharedObjectsAreNot)
{
    load("");
    evaluate("var a = {n: 1}, b = {a}, list = [a, b]; a.b = b; list.push(list)");
    // A reference back to an object that is still being written is cut: left out of an object,
    // null in an array. Object a appears twice in full, because by the second time its first copy
    // is finished.
    EXPECT_EQ(json("Native.call('echo', list)"), R"([{"n":1,"b":{}},{"a":{"n":1}},null])");

    int depth = 0;
    const JSValue chain = evaluate("var link = {}; for (let i = 0; i < 50000; ++i) link = {link}; link");
    // The pointer walks down inside chain without copying anything. The page nests 50000 links, of
    // which only the topmost kMaxValueDepth may arrive.
    for (const JSValue* link = &chain; link->isObject(); link = &link->asObject().getProperty("link"))
        ++depth;
    EXPECT_EQ(depth, kMaxValueDepth);

    // Written out in full this would have 30! parts. What lies near the top must still be whole.
    const JSValue dense = evaluate(R"(
        var all = Array.from({length: 30}, (_, id) => ({id}));
        all.forEach(each => { each.all = [...all]; });
        [window, {all}, {all}])");
    // This is the last object of the last list, which would be the first to go missing if window,
    // at the front, had used up the room.
    EXPECT_EQ(
        dense.asArray().at(2).asObject().getProperty("all").asArray().at(29).asObject().getProperty("id").asInteger(),
        29);
}

TEST(Json, RefusesMalformedText)
{
    // The words inf and nan are accepted by common number readers but are not JSON, and 1e999 is
    // too large for a double. The long run of brackets is balanced and fails only by its depth.
    for (const std::string& text :
         {""s, "["s, "[1,]"s, "[1]]"s, "\"a"s, "\"\\"s, "\"\\u12"s, "\"\\x\""s, "{}"s, "1e999"s, "[inf]"s, "[-nan]"s,
          "[.5]"s, std::string(100000, '[') + std::string(100000, ']')})
        EXPECT_TRUE(detail::parseJson(text).isUndefined()) << text.substr(0, 50);
}

TEST(Json, KeepsEachArrayToItsOwnElements)
{
    // Enough elements waiting at once to outgrow what the parser sets aside for them.
    std::string wide = "[";
    // The expected text holds the tag "a" at the start of each array. That is why the loop puts
    // the comma before the number here and after it in the plain text.
    std::string wideTagged = R"(["a")";
    for (int i = 0; i < 40; ++i) {
        wide += std::to_string(i) + ",";
        wideTagged += "," + std::to_string(i);
    }
    // Two inner arrays open while forty numbers of the outer one are still waiting. Each must take
    // only its own elements when it closes.
    wide += R"([40,[41,"x"],42],43])";
    wideTagged += R"(,["a",40,["a",41,"x"],42],43])";

    const std::pair<std::string, std::string> kCases[] = {
        {"[]", R"(["a"])"},
        {"[[],[[]],[]]", R"(["a",["a"],["a",["a"]],["a"]])"},
        {R"([1,[2,[3,"x"],4],[],[5],true])", R"(["a",1,["a",2,["a",3,"x"],4],["a"],["a",5],true])"},
        {wide, wideTagged},
    };
    for (const auto& [text, expected] : kCases) {
        std::string printed;
        detail::appendValue(printed, detail::parseJson(text));
        EXPECT_EQ(printed, expected) << text;
    }
}

/// The fields of a call as each reader gets them; nothing from the plain reader when it fails.
std::optional<std::string> readCallFields(std::string_view text, bool plainly)
{
    std::string fields;
    const auto add = [&fields](const auto& field) { fields += tools::concat(field, '|'); };
    if (plainly) {
        detail::PlainFieldReader reader(text);
        add(reader.nextInteger());
        add(reader.nextString());
        add(reader.nextBoolean());
        const std::optional<JSArray> last = detail::parseJsonArray(reader.takeLast(), 1);
        // The reader is asked about failure once, after all fields are taken. What was added up to
        // then is dropped with the empty result.
        if (reader.hasFailed() || !last)
            return std::nullopt;
        detail::appendArray(fields, *last);
        return fields;
    }
    const JSValue message = detail::parseJson(text);
    detail::FieldReader reader(message);
    add(reader.nextInteger());
    add(reader.nextString());
    add(reader.nextBoolean());
    const JSValue& last = reader.next();
    // Without the check for the end, a message with a fifth field would pass.
    if (!reader.atEnd() || !last.isArray())
        return std::nullopt;
    detail::appendArray(fields, last.asArray());
    return fields;
}

TEST(Json, ReadsPlainFieldsInPlaceAsTheParserDoes)
{
    // Arguments nested as deep as the parser takes them, within a message, and one array deeper.
    const auto nested = [](int arrays) {
        // For example, two arrays give [7,"call",true,[[[]]]]: one bracket opens the arguments,
        // two more come from the count.
        return tools::concat(R"([7,"call",true,[)", std::string(arrays, '['), std::string(arrays, ']'), "]]");
    };
    // The message and its list of arguments each take one level, which leaves two fewer for what
    // is nested inside.
    const int deepest = detail::kMaxJsonDepth - 2;
    ASSERT_TRUE(detail::parseJson(nested(deepest)).isArray());
    ASSERT_TRUE(detail::parseJson(nested(deepest + 1)).isUndefined());
    // The flag tells whether the plain reader takes the text. False does not mean malformed: -1,
    // 7.0 or an escape in the name are good JSON. A comma or bracket is refused in the name but
    // does no harm in the arguments, and 2147483648 is one more than 32 bits hold.
    const std::pair<std::string, bool> kCases[] = {
        {nested(deepest), true},
        {nested(deepest + 1), false},
        {R"([7,"call",true,["a",1,"x,]"]])", true},
        {R"([0,"",false,[]])", true},
        {R"([2147483647,"a b",true,[["a"]]])", true},
        // Left to the parser.
        {R"([-1,"call",true,["a"]])", false},
        {R"([07,"call",true,["a"]])", false},
        {R"([7.0,"call",true,["a"]])", false},
        {R"([1e2,"call",true,["a"]])", false},
        {R"([7,"c\"all",true,["a"]])", false},
        {R"([7,"c\u0061ll",true,["a"]])", false},
        {R"([7,"ca,ll",true,["a"]])", false},
        {R"([7,"ca]ll",true,["a"]])", false},
        {R"([7,"call",1,["a"]])", false},
        {R"([2147483648,"call",true,["a"]])", false},
        {R"([7,"call",true,["a"],1])", false},
        {R"([7,"call",true,["a"])", false},
        {R"([7,"call",true,"a"])", false},
        {R"([7,"call",true])", false},
        {R"([7,"call",tru,["a"]])", false},
        {R"([7,call",true,["a"]])", false},
        {R"(7,"call",true,["a"]])", false},
    };
    for (const auto& [text, isPlain] : kCases) {
        const std::optional<std::string> plain = readCallFields(text, true);
        EXPECT_EQ(plain.has_value(), isPlain) << text;
        // The plain reader may decline a text, but what it accepts must come out exactly as from
        // the parser.
        if (plain) {
            EXPECT_EQ(plain, readCallFields(text, false)) << text;
        }
    }
}

TEST(Wire, TakesOnlyWhatThePageWritesForAValue)
{
    // A message that is not the page's own must not be read as something else.
    const std::pair<std::string, std::string> kCases[] = {
        {R"(["n","NaN"])", R"(["n","NaN"])"},
        {R"(["n","-Infinity"])", R"(["n","-Infinity"])"},
        {R"(["n","infinity"])", R"(["u"])"},
        {R"(["n"])", R"(["u"])"},
        {R"(["n",1])", R"(["u"])"},
        {R"(["x",1])", R"(["u"])"},
        {"[]", R"(["u"])"},
        {R"(["a",[],["a",["n","x"],-0]])", R"(["a",["u"],["a",["u"],0]])"},
    };
    // In the last case the empty array and the unknown number name each become undefined while the
    // array around them stays whole: one bad element does not spoil the rest.
    for (const auto& [text, expected] : kCases) {
        RemoteId highestId = 0;
        std::string printed;
        detail::appendValue(printed, detail::decodeValue(detail::parseJson(text), nullptr, highestId));
        EXPECT_EQ(printed, expected) << text;
        // The elements of a call's arguments are decoded alike when they are moved from the parsed text.
        std::string fromParsed;
        std::string fromMoved;
        // The text is parsed afresh for each of the two calls, since the second may empty the
        // array it is given.
        detail::appendArray(fromParsed,
                            detail::decodeElements(JSValue(JSArray{"a", detail::parseJson(text)}), nullptr, highestId));
        detail::appendArray(fromMoved,
                            detail::decodeElements(JSArray{"a", detail::parseJson(text)}, nullptr, highestId));
        EXPECT_EQ(fromMoved, fromParsed) << text;
    }
}

} // namespace
} // namespace kro::browser
