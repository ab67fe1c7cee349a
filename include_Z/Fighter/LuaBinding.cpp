#include "include_Z/Fighter/LuaBinding.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <algorithm>
#include <cstring>
#include <string>

#include <boost/shared_ptr.hpp>
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/LuaBindingApi.h"
#include "include_Z/Fighter/LuaSandbox.h"
#include "morvane/binary_reader.h"

#include "morvane/input_file.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

// Streams a game file to the interpreter in pieces of at most 8192 bytes.
struct my_lua_reader {
    explicit my_lua_reader(const boost::shared_ptr<mv::input_file>& file)
        : mReader(file->open_read(0)), mRemaining(file->size()) {}

    const char* read(size_t* size) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(mRemaining, sizeof(mBuffer)));
        if (n == 0 || !mReader) {
            *size = 0;
            return nullptr;
        }
        mv::read_bytes(*mReader, mBuffer, n);
        mRemaining -= n;
        // Precompiled chunks can break the interpreter's memory safety: only source is loaded.
        if (mFirst && mBuffer[0] == LUA_SIGNATURE[0]) {
            mRefused = true;
            *size = 0;
            return nullptr;
        }
        mFirst = false;
        *size = n;
        return mBuffer;
    }

    static const char* lua_reader(lua_State*, void* data, size_t* size) {
        return static_cast<my_lua_reader*>(data)->read(size);
    }

    boost::shared_ptr<mv::binary_reader> mReader;
    uint64_t mRemaining;
    bool mFirst = true;
    // The file was a precompiled chunk: what loaded is empty and must count as a failure.
    bool mRefused = false;
    char mBuffer[8192];
};

// Loads "temp/" + folder + "/" + name + ".lua" and leaves the chunk on the stack.
bool requirefrom(lua_State* L, const char* folder, const std::string& name) {
    const std::string path = std::string("temp/") + folder + "/" + name + ".lua";
    const auto file = ShellDataHooks::Get().BindFile(path);
    if (!file) {
        return false;
    }
    my_lua_reader reader(file);
    if (lua_load(L, &my_lua_reader::lua_reader, &reader, path.c_str()) != 0) {
        ZOutputFunc("Error: %s\n", lua_tostring(L, -1));
        lua_pop(L, 1);
        return false;
    }
    if (reader.mRefused) {
        ZOutputFunc("Error: %s is precompiled; only source scripts are loaded\n", path.c_str());
        lua_pop(L, 1);
        return false;
    }
    return true;
}

int GameSearcher(lua_State* L) {
    const std::string name = luaL_checkstring(L, 1);
    if (LuaBinding::IsConfinedName(name) &&
        (requirefrom(L, "AI", name) || requirefrom(L, "training", name))) {
        return 1;
    }
    lua_pushstring(L, "\nVantorelle require failed.");
    return 1;
}

// loadstring for source text only.
int SourceOnlyLoadString(lua_State* L) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const char* chunkName = luaL_optstring(L, 2, text);
    if (length > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushnil(L);
        lua_pushstring(L, "binary chunks are not accepted");
        return 2;
    }
    // Compiling is C work over every byte of the text.
    luasandbox::Charge(L, length);
    if (luaL_loadbuffer(L, text, length, chunkName) != 0) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    return 1;
}

int IgnoreSeed(lua_State*) {
    return 0;
}

// math.random would draw from the C library's generator, which neither savestates nor replays
// hold: it draws from the computer opponent's sequence, as random() does, and only the fight
// seeds it.
void UseTheFightsRandomSequence(lua_State* L) {
    lua_getglobal(L, "math");
    if (lua_istable(L, -1)) {
        lua_getglobal(L, "random");
        lua_setfield(L, -2, "random");
        lua_pushcfunction(L, IgnoreSeed);
        lua_setfield(L, -2, "randomseed");
    }
    lua_pop(L, 1);
}

// loadstring takes source only; require finds the game's scripts and nothing on disk.
void Sandbox(lua_State* L) {
    lua_pushcfunction(L, SourceOnlyLoadString);
    lua_setglobal(L, "loadstring");
    lua_getglobal(L, "package");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "path");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "cpath");
    // Only the preload searcher of the interpreter's own stays, then the game's.
    lua_getfield(L, -1, "loaders");
    lua_newtable(L);
    lua_rawgeti(L, -2, 1);
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, GameSearcher);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -3, "loaders");
    lua_pop(L, 2);
}

}  // namespace

LuaBinding::~LuaBinding() {
    Close();
}

bool LuaBinding::IsConfinedName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos || name.find('\0') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

void LuaBinding::Close() {
    mInitFailures.Flush();
    mUpdateFailures.Flush();
    if (mState != nullptr) {
        luasandbox::StartCall(mState);
        luasandbox::EndCall(mState);
        lua_close(mState);
        mState = nullptr;
    }
}

void LuaBinding::Init(AIController* controller) {
    mController = controller;
    Close();
    mBudget = luasandbox::Budget();
    mState = luasandbox::NewState(&mBudget);
    lua_State* L = mState;
    if (L == nullptr) {
        return;
    }
    Sandbox(L);
    luaapi::RegisterGlobals(L);
    UseTheFightsRandomSequence(L);
    luaapi::RegisterObjects(L);
    luaapi::RegisterModes(L);
    mRefs = -1;
    mObjectives = 0;
    lua_pushlightuserdata(L, this);
    lua_setfield(L, LUA_REGISTRYINDEX, "binding");
    lua_pushlightuserdata(L, controller);
    lua_setfield(L, LUA_REGISTRYINDEX, "aic");
    lua_pushlightuserdata(L, controller != nullptr ? controller->GetScene() : nullptr);
    lua_setfield(L, LUA_REGISTRYINDEX, "scene");
    static const char* const kMetatables[] = {"ZSprite", "ZInput", "SaveState"};
    luasandbox::GuardGameFunctions(L, kMetatables, sizeof kMetatables / sizeof kMetatables[0]);
}

bool LuaBinding::DoFile(const std::string& name) {
    if (mState == nullptr || !IsConfinedName(name)) {
        ZOutputFunc("Script %.256s is not loaded: %s\n", name.c_str(),
                    mState == nullptr ? "no script state" : "its name leaves the game's folders");
        return false;
    }
    const auto file = ShellDataHooks::Get().BindFile("temp/" + name);
    if (!file) {
        ZOutputFunc("Script %.256s was not found\n", name.c_str());
        return false;
    }
    lua_State* L = mState;
    const int top = lua_gettop(L);
    my_lua_reader reader(file);
    mUiTextsThisCall = 0;
    luasandbox::StartCall(L);
    const int loaded = lua_load(L, &my_lua_reader::lua_reader, &reader, name.c_str());
    const int ran = loaded == 0 && !reader.mRefused ? lua_pcall(L, 0, 0, 0) : -1;
    luasandbox::EndCall(L);
    const bool ok = ran == 0;
    // Every way a script can fail to load leaves one line; error texts are cut short.
    if (reader.mRefused) {
        ZOutputFunc("Script %s is precompiled; only source scripts are loaded\n", name.c_str());
    } else if (!ok && mBudget.Exhausted()) {
        ZOutputFunc("Script %s ran out of its %s budget and is not used\n", name.c_str(),
                    mBudget.outOfMemory ? "memory" : "instruction");
    } else if (!ok) {
        ZOutputFunc("Script %s %s: %.512s\n", name.c_str(),
                    loaded != 0 ? "did not compile" : "failed while loading",
                    lua_isstring(L, -1) ? lua_tostring(L, -1) : "(error)");
    }
    lua_settop(L, top);
    return ok;
}

void LuaBinding::CallRegistered(const char* key, luasandbox::RepeatedFailures* failures) {
    if (mState == nullptr) {
        return;
    }
    lua_State* L = mState;
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    if (lua_isfunction(L, -1)) {
        mUiTextsThisCall = 0;
        luasandbox::StartCall(L);
        const int status = lua_pcall(L, 0, 0, 0);
        luasandbox::EndCall(L);
        if (status != 0) {
            failures->Failed(lua_isstring(L, -1) ? lua_tostring(L, -1) : "(error)");
            if (mBudget.Exhausted()) {
                DropScript();
            }
        } else {
            failures->Succeeded();
        }
    }
    lua_settop(L, top);
}

// A script that ran out of a budget would run out again every frame: its functions are let go
// and the fight goes on without them.
void LuaBinding::DropScript() {
    lua_State* L = mState;
    ZOutputFunc("The script ran out of its %s budget; its init and update functions are dropped\n",
                mBudget.outOfMemory ? "memory" : "instruction");
    for (const char* key : {"init", "update"}) {
        lua_pushnil(L);
        lua_setfield(L, LUA_REGISTRYINDEX, key);
    }
    mInitFailures.Flush();
    mUpdateFailures.Flush();
    lua_gc(L, LUA_GCCOLLECT, 0);
}

void LuaBinding::FightInit() {
    CallRegistered("init", &mInitFailures);
}

void LuaBinding::Update() {
    CallRegistered("update", &mUpdateFailures);
}
