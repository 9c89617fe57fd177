/*
 * Puts checks in front of Squirrel's string library. format and escape are natives of their own,
 * while the methods of regexp first make sure that the instance holds a compiled pattern and then
 * hand over to the library's function. guardStringLibrary installs them and tags the regexp class,
 * by which readCompiledPattern later recognises its instances.
 */
#include "engine/script/binding/Guards.h"

#include <sqstdstring.h>

#include <cstdio>

namespace kro::script::detail {

namespace {

/// Flags, width and precision of one conversion; more overrun a buffer of the library.
constexpr std::size_t kMaxFormatOptions = 14;
/// Patterns are compiled and matched by recursion, one level for each element.
constexpr std::size_t kMaxPatternLength = 4096;
/// The library reads on behind an unfinished escape sequence.
constexpr std::size_t kPatternPadding = 4;

constexpr SQUserPointer kRegexpTag = &typeInfo<SQRex>;

SQInteger format(HSQUIRRELVM vm)
{
    // The topmost value is no argument, and sqstd_format would count it as one.
    sq_poptop(vm);
    std::string buffer;
    const std::string_view text = readText({vm, 2}, buffer);
    for (std::size_t start = text.find('%'); start != text.npos;) {
        // Finds the first character that is no option: for "%-08.3f" that is index 6, which makes
        // 5 options. Without such a character the text's end serves.
        const std::size_t end = std::min(text.find_first_not_of("-+ #.0123456789", start + 1), text.size());
        if (end - start - 1 > kMaxFormatOptions)
            throwError("format too long");
        // Going on behind `end` skips the second sign of "%%", which would otherwise start a
        // conversion.
        start = text.find('%', end + 1);
    }

    SQInteger length;
    SQChar* result;
    if (SQ_FAILED(sqstd_format(vm, 2, &length, &result)))
        return SQ_ERROR;
    sq_pushstring(vm, result, length);
    return 1;
}

/// The library's own overruns its buffer for bytes beyond ASCII.
SQInteger escape(HSQUIRRELVM vm)
{
    std::string escaped;
    for (const char character : read<std::string>({vm, 2})) {
        if (character == '\0') {
            escaped += "\\0";
        } else if (character == '\\' || character == '"' || character == '\'') {
            escaped += {'\\', character};
        } else if (character >= ' ' && character <= '~') {
            escaped += character;
        } else {
            char code[sizeof "\\xff"];
            // Without the cast a negative char would be widened with its sign and no longer fit
            // two digits. A newline becomes \x0a.
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(character));
            escaped += code;
        }
    }
    pushText(vm, escaped);
    return 1;
}

/// Of `this`; null when the constructor has not run.
SQUserPointer readCompiledPattern(HSQUIRRELVM vm)
{
    SQUserPointer compiled;
    if (SQ_FAILED(sq_getinstanceup(vm, 1, &compiled, kRegexpTag)))
        throwError("the object is not a regexp");
    return compiled;
}

SQInteger constructRegexp(HSQUIRRELVM vm)
{
    // A second call would replace the pointer and leak the first pattern.
    if (readCompiledPattern(vm))
        throwError("the regexp has been constructed already");
    std::string pattern = read<std::string>({vm, 2});
    if (pattern[0] == '\0' || pattern.size() > kMaxPatternLength)
        throwError("the pattern is empty or too long");
    // Added after the length check, so the padding does not count towards the limit.
    pattern.append(kPatternPadding, '\0');

    const SQChar* error = nullptr;
    SQRex* compiled = sqstd_rex_compile(pattern.c_str(), &error);
    if (!compiled)
        throwError(error);
    sq_setinstanceup(vm, 1, compiled);
    // From here on the instance owns the compiled pattern, and the hook frees it together with the
    // instance.
    sq_setreleasehook(vm, 1, [](SQUserPointer released, SQInteger) -> SQInteger {
        sqstd_rex_free(static_cast<SQRex*>(released));
        return 1;
    });
    return 0;
}

SQInteger useRegexp(HSQUIRRELVM vm)
{
    constexpr int kText = 2;
    constexpr int kStart = 3;
    if (!readCompiledPattern(vm))
        throwError("the instance holds no regexp");
    if (sq_gettop(vm) > kStart) {
        // A start equal to the size is allowed and leaves an empty rest to search.
        if (const SQInteger start = readWideInteger({vm, kStart}); start < 0 || start > sq_getsize(vm, kText))
            throwError("the start ", start, " is out of range");
    }
    return callOriginal(vm);
}

} // namespace

void guardStringLibrary(const Table& root)
{
    installGuard(root, "format", {-2, ".s"}, trampoline<format>);
    installGuard(root, "escape", {2, ".s"}, trampoline<escape>);

    const Object regexp = root.get("regexp");
    Stack stack;
    // Without the tag readCompiledPattern would reject every instance.
    sq_settypetag(s_vm, stack.push(regexp).index, kRegexpTag);
    installGuard(regexp, "constructor", {2, "xs"}, trampoline<constructRegexp>);
    installGuard(regexp, "match", {2, "xs"}, trampoline<useRegexp>);
    installGuard(regexp, "search", {-2, "xsn"}, trampoline<useRegexp>);
    installGuard(regexp, "capture", {-2, "xsn"}, trampoline<useRegexp>);
    installGuard(regexp, "subexpcount", {1, "x"}, trampoline<useRegexp>);
}

} // namespace kro::script::detail
