#pragma once
// An install tree for tests: the 17 data packages under <root>/data01/, built with the package
// tool's packer, and a signature set for the signature check made with a key pair generated here
// (so tests control the key). Each package holds "temp/packages/<file name>.txt" plus whatever a
// test adds. Call Write() after changing entries; it rewrites every package and signs anew.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "system/DataSignatures.h"
#include "system/GameStateEngineHost.h"
#include "system/GameStateFiles.h"
#include "system/PermissionMgr.h"
#include "system/VFS.h"
#include "tools/datasign/DataSigner.h"
#include "tools/gfs/GfsPacker.h"

class InstallTree final {
public:
    // Package file names without ".gfs", in mounting order.
    static const std::vector<std::string>& PackageNames() {
        static const std::vector<std::string> kNames = {"dev",
                                                        "ui",
                                                        "ui-win",
                                                        "ui-storyart",
                                                        "ui-artgallery",
                                                        "story_vo-win",
                                                        "story_vo_jp-win",
                                                        "characters_jp-win",
                                                        "characters-art",
                                                        "characters-art-pt",
                                                        "characters-ruvur",
                                                        "characters-win",
                                                        "music-win",
                                                        "levels",
                                                        "levels-textures",
                                                        "levels-textures2d",
                                                        "sprites"};
        return kNames;
    }
    // The rows of the game's signature table, in its order.
    static const std::vector<std::string>& RowNames() {
        static const std::vector<std::string> kRows = {"ProgressionInit.txt",
                                                       "characters-ruvur.gfs",
                                                       "characters-ruvur-retail.gfs",
                                                       "dev.gfs",
                                                       "dev-retail.gfs",
                                                       "ui.gfs",
                                                       "ui-retail.gfs"};
        return kRows;
    }

    // A small key by default: tests need a real check, not a slow key generation.
    explicit InstallTree(const std::string& root, int groupBytes = 20, int modulusBytes = 128)
        : mRoot(root) {
        std::string error;
        if (!DataSigner::GenerateKey(groupBytes, modulusBytes, &mPrivateKey, &error) ||
            !DataSigner::PublicKey(mPrivateKey, &mPublicKey, &error)) {
            mError = error;
        }
        for (const std::string& name : PackageNames()) {
            mEntries[name]["temp/packages/" + name + ".txt"] = "sample package " + name + "\n";
        }
        Write();
    }

    const std::string& root() const { return mRoot; }
    const std::string& error() const { return mError; }
    std::string PackagePath(const std::string& fileName) const {
        return mRoot + "/data01/" + fileName + ".gfs";
    }

    // Adds or replaces an entry of a package (a name from PackageNames(), or a "-retail" one).
    void Put(const std::string& package, const std::string& entry, const std::string& bytes) {
        mEntries[package][entry] = bytes;
    }
    // Leaves the package out of the next Write().
    void Drop(const std::string& package) { mEntries.erase(package); }
    // The file whose signature fills the "ProgressionInit.txt" row at the next Write().
    void SetSeedFile(const std::string& path) { mSeedFile = path; }

    // Packs every package, removing dropped ones, and signs each row whose file exists.
    void Write() {
        std::filesystem::remove_all(mRoot + "/data01");
        std::filesystem::create_directories(mRoot + "/data01");
        for (const auto& package : mEntries) {
            GfsPacker packer(4);
            for (const auto& entry : package.second) {
                packer.AddBytes(entry.first, entry.second);
            }
            std::string error;
            if (!packer.Write(PackagePath(package.first), &error)) {
                mError = error;
            }
        }
        Sign();
    }

    // Signs each row's file as it is now on disk.
    void Sign() {
        mSignatures.assign(RowNames().size(), std::string());
        for (size_t i = 0; i < RowNames().size(); ++i) {
            const std::string& row = RowNames()[i];
            const std::string file = i == 0 ? mSeedFile : mRoot + "/data01/" + row;
            std::string error;
            if (!file.empty() && std::filesystem::exists(file) &&
                !DataSigner::SignFile(mPrivateKey, file, &mSignatures[i], &error)) {
                mError = error;
            }
        }
        mRows.clear();
        for (size_t i = 0; i < RowNames().size(); ++i) {
            mRows.push_back({RowNames()[i].c_str(),
                             static_cast<unsigned long>(mSignatures[i].size()),
                             reinterpret_cast<const unsigned char*>(mSignatures[i].data())});
        }
        mSet = {reinterpret_cast<const unsigned char*>(mPublicKey.data()),
                static_cast<unsigned long>(mPublicKey.size()), mRows.data(), mRows.size()};
    }

    // The key and table to hand to PermissionMgr::InitHashes; valid while this tree lives and
    // until the next Sign().
    const DataSignatures& Signatures() const { return mSet; }
    const std::string& PrivateKey() const { return mPrivateKey; }

    // Makes this tree the install directory, checked with its key, and mounts it afresh, with
    // the shell's engine host installed as at start-up.
    void Mount() const {
        GameStateEngineHost::Install();
        thePermissionMgr.InitHashes(mSet);
        theVFS.Initialize(mRoot);
        GameState::ForgetMountedPackages();
        GameState::mount_all_packages();
    }

    // Flips one byte of a file on disk (after signing, so its check must fail).
    static void FlipByte(const std::string& path, std::streamoff offset) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(offset);
        const char byte = static_cast<char>(file.get());
        file.seekp(offset);
        file.put(static_cast<char>(byte ^ 0x01));
    }

private:
    std::string mRoot;
    std::string mError;
    std::string mPrivateKey;
    std::string mPublicKey;
    std::string mSeedFile;
    std::map<std::string, std::map<std::string, std::string>> mEntries;
    std::vector<std::string> mSignatures;
    std::vector<DataSignatureRow> mRows;
    DataSignatures mSet{nullptr, 0, nullptr, 0};
};
