// A compiled script file, which a mod or a damaged disk may have changed. What loads must also store again.

#include "engine/script/ScriptException.h"
#include "engine/script/binding/Machine.h"
#include "engine/script/compiled/ClosureStream.h"

namespace {

struct SilentListener final : kro::script::IMachineListener {
    void printHandler(std::string_view) override {}
    void errorPrintHandler(std::string_view) override {}
    void runtimeErrorHandler(const kro::script::RuntimeError&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SilentListener listener;
    static kro::script::Machine machine(listener);
    try {
        const kro::script::Object program =
            kro::script::loadClosure(std::string_view(reinterpret_cast<const char*>(data), size));
        (void)kro::script::saveClosure(program);
    } catch (const kro::script::ScriptException&) {
    }
    return 0;
}
