/*
 * Checks how C++ functions, objects and values appear to scripts, and what happens when either
 * side goes away too early. The fixture offers one tracked `Tile` by reference, a `vec2f` by value
 * and a few functions in the root table. Tests add their own bindings, run scripts and compare
 * results or error texts. Several destroy an object, or the machine itself, while scripts or C++
 * handles still refer to it, and expect an error or null in return.
 */
#include "engine/tools/Vector.h"
#include "tests/script/support/ScriptHost.h"

namespace {

struct Seconds {
    float value;
};

} // namespace

template <>
struct kro::script::Converter<Seconds> {
    // Scripts count in milliseconds, C++ in seconds. `twice(250)` arrives as 0.25, is doubled to
    // 0.5 and returns as 500.0.
    static Seconds fromScript(const Object& milliseconds) { return {milliseconds.as<float>() / 1000}; }
    static Object toScript(Seconds seconds) { return Object::from(seconds.value * 1000); }
};

namespace {

using namespace kro;
using namespace kro::script;
using test::evaluate;
using test::runScript;
using test::scriptErrorOf;

// The `Trackable` base lets a script object refer to the C++ object and notice its end, where a
// type without it is copied.
struct Cell : tools::Trackable {
    int level = 0;
};

struct Tile : Cell {
    [[nodiscard]] int getDouble() const { return 2 * level; }
    // Integer division drops the remainder, so setting 9 stores 4 and reads back as 8.
    void setDouble(int value) { level = value / 2; }
};

// Not trackable, so each script object owns a copy.
struct Label {
    std::string text = "a text that is too long to be stored without the heap";
};

// Bound through a table of its own instead of a script class. The reference count lets `World`
// share ownership below, while other tests simply keep a unit on the stack.
struct Unit final : tools::Trackable, tools::ReferenceCounter {
    explicit Unit(std::string_view name)
    {
        // `getSeven` doesn't use the unit, yet is bound to its lifetime like `run`. `cppInstance`
        // lets the table be passed where C++ expects a `Unit`.
        bind(table, *this).function("run", &Unit::run).function("getSeven", [] { return 7; }).cppInstance();
        // The root table keeps the script table alive after the unit has died, which the tests of
        // gone objects rely on.
        rootTable().set(name, table);
    }

    [[nodiscard]] Table getScriptTable() const { return table; }

    /// Tells whether both units are still there after the callback.
    bool run(const Object& callback, const Unit& other)
    {
        // The handles are taken before the callback, which may release the units' owners.
        // Afterwards just these local handles are read, not the members.
        const tools::WeakRef<const Unit> handles[] = {this, &other};
        Function(table, callback)();
        return handles[0] && handles[1];
    }

    Table table = Table::create();
};

class Binding : public test::ScriptTest {
protected:
    Binding()
    {
        // `Fixed` and `Level` share one field, but `Fixed` refuses writes. `rename` ignores its
        // text and raises the level. The two forms of `sum` differ in their number of arguments.
        Class<Tile>("Tile")
            .publish()
            .constructor()
            .property("Level", &Tile::level)
            .property("Double", &Tile::getDouble, &Tile::setDouble)
            .readOnly("Fixed", &Tile::level)
            .function("rename", [](Tile& self, std::string_view) { ++self.level; })
            .overloads(
                "sum", [](const Tile& self) { return self.level; },
                [](const Cell& self, const Cell& other) { return self.level + other.level; });
        // Needed for `tile.sum(tile)`, whose second parameter is a `Cell`.
        declareBase<Tile, Cell>();
        Class<Label>("Label").publish().constructor().property("Text", &Label::text);
        // Neither published nor given a constructor, so scripts can reach the class just through
        // an instance and cannot create one.
        Class<vec2f>("vec2f").property("X", &vec2f::x);

        rootTable().set("tile", *tile).set("vector", vec2f(1, 2));
        // A pointer parameter accepts null, a reference demands an object. The tests use this to
        // tell a missing object from a wrong one.
        bind(rootTable())
            .function("isTile", [](const Tile* other) { return other != nullptr; })
            .function("sameUnit", [](Unit* unit) { return unit; })
            .function("needUnit", [](Unit&) {});
    }

    // Held by pointer so that a test can destroy, replace or hand over the tile while scripts
    // still refer to it.
    std::unique_ptr<Tile> tile = std::make_unique<Tile>();
};

TEST_F(Binding, ConvertsPlainValues)
{
    bind(rootTable())
        .function("integer", [](int value) { return value; })
        .function("unsigned", [](std::uint32_t value) { return value; })
        .function("real", [](float value) { return value; })
        .function("truth", [](bool value) { return value; })
        .function("text", [](const std::string& value) { return value; })
        .function("view", [](std::string_view value) { return value; })
        .function("maybe", [](std::optional<int> value) { return value; })
        .function("list", [](std::vector<int> values) { return values; })
        .function("size", [](const Array& array, const Table&) { return array.size(); })
        .function("twice", [](Seconds time) { return Seconds{2 * time.value}; });

    // Fractions are cut, so -2.9 gives -2. Wide integers keep their low 32 bits: 0xFF00FF00 is
    // 4278255360, and minus 4294967296 that is -16711936. Floats out of range are clamped instead,
    // and infinity minus infinity gives 0. An unsigned value returns to the script as a signed
    // one, hence -1. Text keeps embedded zero characters, and a failing `_tostring` becomes an
    // error of the call.
    runScript(R"(
        local infinity = 1e38 * 1e38
        foreach (pair in [[-2.9, -2], [0xFF00FF00, -16711936], [0x100000005, 5], [infinity, 0x7FFFFFFF],
                          [infinity - infinity, 0]])
            assertEqual(integer(pair[0]), pair[1])
        assertEqual(unsigned(0xFFFFFFFF), -1)
        assertEqual(typeof real(3), "float")
        foreach (value in [null, false, 0, 0.0, -0.0]) assertEqual(truth(value), false)
        foreach (value in ["", [], 0.1, -1]) assertEqual(truth(value), true)
        assertEqual(text(5), "5")
        assertEqual(view(1.5), "1.5")
        assertEqual(view(""), "")
        assertEqual(text("a\0b").len(), 3)
        assertEqual(maybe(null), null)
        assertEqual(maybe(4), 4)
        assertEqual(list([1, 2.5])[1], 2)
        assertEqual(size([1, 2], {}), 2)
        assertEqual(twice(250), 500.0)

        assertError(@() integer("5"), "expected number, got string")
        assertError(@() real(null), "expected number, got null")
        assertError(@() list([1, {}]), "expected number, got table")
        assertError(@() size([], []), "expected table, got array")
        assertError(@() text({}.setdelegate({_tostring = function() { throw "no" }})), "_tostring failed")
    )");
}

TEST_F(Binding, ChecksTheCountOfArguments)
{
    EXPECT_EQ(scriptErrorOf("isTile()"), "wrong number of parameters");
    EXPECT_EQ(scriptErrorOf("tile.rename(1, 2)"), "wrong number of parameters");
    EXPECT_EQ(scriptErrorOf("tile.sum(tile, 2)"), "No overload matching this argument list found");
    // With level 3 the sum is 3 * 10 + (3 + 3) = 36, so each form of `sum` must have been chosen
    // once.
    tile->level = 3;
    EXPECT_EQ(evaluate<int>("tile.sum() * 10 + tile.sum(tile)"), 36);
}

TEST_F(Binding, PropertiesActOnTheObject)
{
    // Setting `Double` to 8 stores level 4, the increment makes it 5, and `Double` then reads 10.
    // Built-in instance methods such as `weakref` stay reachable beside the properties.
    runScript(R"(
        tile.Double = 8
        tile.Level += 1
        assertEqual(tile.Double, 10)
        assertEqual(tile.weakref().ref(), tile)
        assertError(@() tile.Fixed = 1, "'Fixed' is read-only")
        assertError(@() tile.Missing, "the index 'Missing' does not exist")
        assertError(@() tile.Missing = 1, "the index 'Missing' does not exist")
        assertError(@() tile[7], "does not exist")
    )");
    EXPECT_EQ(tile->level, 5);
}

TEST_F(Binding, ValuesOwnTheirCopy)
{
    // If the clone shared its text with the original, both would end in "!" and the first
    // comparison would fail. Constructor arguments are accepted though the binding uses none. A
    // derived script class reads `Text` like a member of its own, and its clones carry the value
    // along.
    runScript(R"(
        local first = Label("ignored", 2), second = clone first
        second.Text += "!"
        assertEqual(second.Text, first.Text + "!")

        class Loud extends Label { function shout() { return Text.toupper() } }
        local loud = Loud()
        loud.Text = "hey"
        assertEqual((clone loud).shout(), "HEY")
        ::kept <- second
    )");
    EXPECT_TRUE(rootTable().get("kept").as<Label>().text.ends_with('!'));
    // `find` answers a wrong type with null where a conversion by `as` would have to fail.
    EXPECT_EQ(rootTable().get("kept").find<vec2f>(), nullptr);
}

TEST_F(Binding, TellsWrongTypeFromGone)
{
    const Unit unit("unit");
    // A table that has the unit as its delegate counts as the unit. For a pointer parameter of
    // type `Unit`, values without one become null, even with a false `CppInstance`. A reference
    // raises an error for them, as does a bound instance of another class. `Tile()` from a script
    // creates an instance that refers to no C++ object.
    runScript(R"(
        assertEqual(isTile(null), false)
        assertEqual(sameUnit(unit), unit)
        assertEqual(sameUnit({}.setdelegate(unit)), unit)
        foreach (value in [null, 5, {}, {CppInstance = 5}]) assertEqual(sameUnit(value), null)

        assertError(@() tile.sum(5), "the object is not a class instance")
        assertError(@() tile.sum.call(vector), "expected Tile, got vec2f")
        assertError(@() isTile(vector), "expected Tile, got vec2f")
        assertError(@() isTile(unit), "wrong class")
        assertError(@() needUnit(tile), "wrong class")
        assertError(@() needUnit({}), "no \"CppInstance\"")
        assertError(@() Tile().Level, "the Tile refers to nothing")
    )");

    tile.reset();
    // The new object takes the old one's slot, and most likely its address.
    tile = std::make_unique<Tile>();
    // The old script object must not be taken for the new tile, even if both have the same
    // address. In the cases below it serves as the object, as the source of a clone and as an
    // argument.
    rootTable().set("successor", *tile);
    for (const char* use :
         {"tile.Level", "tile.Level = 1", "(clone tile).sum()", "successor.sum(tile)", "isTile(tile)"})
        EXPECT_EQ(scriptErrorOf(use), "the Tile is gone") << use;
    EXPECT_EQ(rootTable().get("tile").find<Tile>(), nullptr);
    // Searching by the base class finds the derived object, thanks to `declareBase`.
    EXPECT_EQ(rootTable().get("successor").find<Cell>(), tile.get());
}

TEST_F(Binding, RefusesInstancesThatBypassedTheConstructor)
{
    // The hollow instances skip the step that creates the C++ value: by `instance()`, by a
    // constructor that doesn't call its base, by cloning an empty one, or by a `_cloned` that
    // copies nothing. Calling the constructor by hand must neither fill a foreign instance nor
    // construct a value twice.
    runScript(R"(
        class Lazy extends Label { constructor() {} }
        class Forgetful extends Label { function _cloned(original) {} }
        class Plain {}
        foreach (hollow in [Label.instance(), Lazy(), clone Label.instance(), clone Forgetful()])
            assertError(@() hollow.Text, "holds no Label")
        assertError(@() Tile.sum.call(regexp("a")), "holds no Tile")
        assertError(@() Label.constructor.call(Plain()), "not a class instance")
        assertError(@() Label.constructor.call(Tile.instance()), "not a class instance")
        assertError(@() Label().constructor(), "constructed already")
        assertError(@() vector.getclass()(), "cannot create a vec2f")
    )");
}

TEST_F(Binding, FunctionsOfAGoneObjectRaiseErrors)
{
    // The unit dies at once, but its table is still in the root table and keeps its functions.
    std::make_unique<Unit>("unit").reset();
    EXPECT_EQ(scriptErrorOf("unit.getSeven()"), "the object of \"getSeven\" is gone");
    EXPECT_EQ(scriptErrorOf("sameUnit(unit)"), "the object is gone");
}

TEST_F(Binding, ObjectsSurviveOrAreRecheckedDuringACall)
{
    struct World : tools::Trackable {
        std::vector<tools::TIntrusiveSmartPointer<Unit>> units{new Unit("first"), new Unit("second")};
        std::unique_ptr<Tile> tile;
    } world;
    // Hands the fixture's tile to `world`, so that one script call can destroy it along with the
    // units.
    world.tile = std::move(tile);
    bind(rootTable(), world).function("destroyAll", [](World& self) {
        self.units.clear();
        self.tile.reset();
    });

    // Converting the argument of `rename` calls `_tostring`, which destroys everything through
    // `first.run`. Both units must last until `run` returns true. The tile is already gone when
    // the conversion ends, so it has to be checked again before `rename` uses it.
    runScript(R"(
        assertError(@() tile.rename({}.setdelegate({_tostring = function() {
            assertEqual(first.run(destroyAll, second), true)
            return "name"
        }})), "the Tile is gone")
        assertError(@() needUnit(second), "is gone")
    )");
}

TEST_F(Binding, ExceptionsBecomeScriptErrors)
{
    struct Unbound {};
    // Covers the script error's own type, a standard exception, a thrown integer and a result type
    // without a binding. For the last two it is enough that some error text arrives.
    bind(rootTable())
        .function("own", [](int code) { throwError("code ", code); })
        .function("standard", [] { throw std::runtime_error("standard"); })
        .function("strange", [] { throw 5; })
        .function("unbound", [] { return Unbound{}; });
    EXPECT_EQ(scriptErrorOf("own(3)"), "code 3");
    EXPECT_EQ(scriptErrorOf("standard()"), "standard");
    EXPECT_NE(scriptErrorOf("strange()"), "");
    EXPECT_NE(scriptErrorOf("unbound()"), "");
}

TEST_F(Binding, CallbacksReportTheirFailuresOnce)
{
    // `scale` finds `factor` in its table, so 4 gives 8. `failQuietly` throws a table, which must
    // still count as a failure.
    const Table object(runScript(R"(return {
        factor = 2, number = 5, native = Math.abs,
        scale = @(value) factor * value,
        fail = function() { throw "failed" },
        failQuietly = function() { throw {} },
        forget = function() { ::dropCallback(); return factor }
    })"));
    EXPECT_EQ(object.getFunction("scale")(4).as<int>(), 8);
    EXPECT_FALSE(object.getFunction("missing").tryCall());
    EXPECT_FALSE(object.getFunction("clear")) << "the functions of all tables are no callbacks";
    EXPECT_FALSE(object.getFunction("failQuietly").tryCall());

    // From inside a script the machine itself reports none of the last three.
    bind(rootTable()).function("callBack", [](Table table, std::string name) { table.getFunction(name)(); });
    rootTable().set("object", object);
    for (const auto& [name, error] : {std::pair{"fail", "failed"},
                                      {"scale", "wrong number of parameters"},
                                      {"number", "attempt to call 'integer'"},
                                      {"native", "wrong number of parameters"}}) {
        // The error starts in a callback, passes through the native `callBack` and reaches the
        // outer script. It must be logged once, not again on each of these levels.
        runScript(tools::concat("callBack(object, \"", name, "\")"));
        EXPECT_EQ(log.take(error), 1u) << name;
    }

    static Function s_callback;
    // The callback drops the last C++ handle to itself while it runs and then still reads
    // `factor`, so the call must keep function and table alive. The variable is static so that a
    // lambda without captures can clear it, and it is empty again afterwards.
    s_callback = object.getFunction("forget");
    bind(rootTable()).function("dropCallback", [] { s_callback = {}; });
    EXPECT_EQ(s_callback().as<int>(), 2);
}

TEST_F(Binding, NativesWorkInCoroutines)
{
    const Unit unit("unit");
    // The natives run on the coroutine's stack, not the main one. The first call stops at
    // `suspend` with `Double` at 8, and waking it with 1 completes the sum to 9.
    runScript(R"(
        local steps = []
        local coroutine = newthread(function(level) {
            tile.Level = level
            unit.run(@() steps.append(suspend), unit)
            return tile.Double + suspend("paused")
        })
        assertEqual(coroutine.call(4), "paused")
        assertEqual(coroutine.wakeup(1), 9)
        assertEqual(steps.len(), 1)
    )");
}

TEST_F(Binding, RunawayScriptsLeaveTheMachineUsable)
{
    const Unit unit("unit");
    // Each level passes through the native `run` and uses C++ stack as well, so the depth must end
    // in an error before that stack is exhausted.
    runScript("function recurse() { ::unit.run(::recurse, ::unit) } recurse()");
    EXPECT_EQ(log.take("Native stack overflow"), 1u);

    // Pure script recursion may still go 3000 deep after that failure. The level is 0, so each
    // step adds 1.
    EXPECT_EQ(evaluate<int>("(function(n) { return n == 0 ? 0 : tile.Level + 1 + callee()(n - 1) })(3000)"), 3000);
}

TEST_F(Binding, ObjectsAreNullOnceTheMachineIsGone)
{
    const Table table(runScript("return {value = 1, callback = @() true}"));
    const Function callback = table.getFunction("callback");
    scripts.reset();
    EXPECT_TRUE(table.set("value", 2).get("value").isNull());

    // Handles from the old machine must stay null in the new one and not refer to something there
    // by accident.
    scripts.emplace();
    EXPECT_FALSE(Table(table));
    EXPECT_FALSE(callback.tryCall());
}

} // namespace
