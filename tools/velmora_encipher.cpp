// velmora_encipher: enciphers resources for the game. Reads the passphrase from a file or from
// standard input (never from the command line, where other users of the machine could read
// it), and enciphers one file, or a folder with everything below it, into a new place:
//
//   velmora_encipher [--passphrase-file FILE] IN OUT
//
// The game reads the result with `velmora --passphrase-file FILE`. Exit codes: 0 done,
// 1 a file could not be read or written, 2 wrong use.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "resources/KZCipher.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "usage: velmora_encipher [--passphrase-file FILE] IN OUT\n"
                               "  IN and OUT are files, or folders (every file below IN is enciphered)\n"
                               "  the passphrase is the first line of FILE, or of standard input\n";

bool readAll(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

bool encipherFile(const fs::path& in, const fs::path& out, const KZCipher::KeyTable& table) {
    std::string bytes;
    if (!readAll(in, bytes)) {
        std::fprintf(stderr, "velmora_encipher: cannot read %s\n", in.c_str());
        return false;
    }
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    KZCipher::applyMask(data.data(), data.size(), table);
    data.insert(data.end(), std::begin(KZCipher::kTrailer), std::end(KZCipher::kTrailer));
    std::error_code ec;
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "velmora_encipher: cannot write %s\n", out.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string passphraseFile;
    if (args.size() >= 2 && args[0] == "--passphrase-file") {
        passphraseFile = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 2 || args[0].rfind("--", 0) == 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string text;
    if (!passphraseFile.empty()) {
        if (!readAll(passphraseFile, text)) {
            std::fprintf(stderr, "velmora_encipher: cannot read the passphrase file %s\n",
                         passphraseFile.c_str());
            return 1;
        }
    } else {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    const std::string passphrase = KZCipher::passphraseFromText(text);
    if (passphrase.empty()) {
        std::fputs("velmora_encipher: the passphrase is empty\n", stderr);
        return 2;
    }
    KZCipher::KeyTable table;
    KZCipher::makeKeyTable(passphrase, table);

    const fs::path in = args[0];
    const fs::path out = args[1];
    std::error_code ec;
    if (!fs::is_directory(in, ec)) return encipherFile(in, out, table) ? 0 : 1;
    bool ok = true;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(in, ec)) {
        if (!entry.is_regular_file()) continue;
        ok = encipherFile(entry.path(), out / fs::relative(entry.path(), in), table) && ok;
    }
    if (ec) {
        std::fprintf(stderr, "velmora_encipher: cannot list %s\n", in.c_str());
        return 1;
    }
    return ok ? 0 : 1;
}
