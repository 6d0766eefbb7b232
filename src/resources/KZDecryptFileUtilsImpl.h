// The engine's file utilities with deciphering reads: the object KZDecryptFileUtils installs
// as the engine's file utilities.
#pragma once

#include "engine/io/FileUtils.h"
#include "resources/KZDecryptFileUtils.h"

class KZDecryptFileUtilsImpl : public ve::FileUtils, public KZDecryptFileUtils {
public:
    KZDecryptFileUtilsImpl() = default;

    // Reads like the engine's own operation, then deciphers.
    ve::Data getDataFromFile(const std::string& name) const override;
    ve::FileUtils* getFileUtilsInstance() override { return this; }
};
