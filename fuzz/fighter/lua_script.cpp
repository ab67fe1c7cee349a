// Lua chunks, which mods ship as computer-opponent scripts, run through the real binding: under
// the sandbox and its budgets a chunk and the update function it registers end, or fail as script
// errors, and never crash, hang or grow the host; the state's value stack stays as it was.

extern "C" {
#include <lua.h>
}

#include <cstdint>
#include <map>
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/LuaBinding.h"
#include "morvane/input_file_cache.h"
#include "morvane/iterator_reader.h"
#include "morvane/name.h"
#include "system/ShellDataHooks.h"

namespace {

boost::shared_ptr<void> Allocate(int size) {
    return boost::shared_ptr<void>(new char[size > 0 ? size : 1],
                                   [](void* p) { delete[] static_cast<char*>(p); });
}

// The chunk as "temp/fuzz.lua", and one module for require.
class Files final : public ShellDataHooks {
public:
    Files() = default;
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const auto found = files.find(gamePath);
        if (found == files.end()) {
            return boost::shared_ptr<mv::input_file>();
        }
        auto cache = mv::create_input_file_cache(Allocate);
        mv::iterator_reader<const char*> source(found->second.data(), found->second.size());
        mv::cache_file(*cache, mv::name("script"), source, static_cast<int>(found->second.size()));
        return mv::open_cached_file(*cache, mv::name("script"));
    }
    std::map<std::string, std::string> files;
    // Installed for the double's lifetime; ended first, before the members it answers from.
    ShellDataHooks::Installation mDataInstallation{this};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Files files;
    static FightGlobals globals;
    static AIController controller;
    files.files["temp/AI/mod.lua"] = "return { value = 1 }";
    files.files["temp/fuzz.lua"] = std::string(reinterpret_cast<const char*>(data), size);
    globals.random.SetSeed(1);
    const FightGlobals::Installation installed(&globals);
    controller.Init(nullptr);
    controller.ParseLuaFile("fuzz.lua");
    LuaBinding& binding = controller.Binding();
    lua_State* L = binding.GetState();
    FUZZ_CHECK(L != nullptr);
    const int top = lua_gettop(L);
    for (int frame = 0; frame < 3; ++frame) {
        binding.FightInit();
        binding.Update();
        FUZZ_CHECK(lua_gettop(L) == top);
    }
    FUZZ_CHECK(controller.GetQueueSize() <= AIController::kMaxQueuedInputs);
    binding.Close();
    return 0;
}
