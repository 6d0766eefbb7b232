// File output of the generator.
#include "Tree.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace content {

namespace fs = std::filesystem;

// Holds the tree shared by all writers and the set of paths already used. Every write and copy
// passes through prepare, which rejects repeats, records the path and creates its folder. setTree
// must be called before tree(), which dereferences the pointer unchecked.
static Tree* s_tree = nullptr;
static std::set<std::string> s_seen;

Tree& tree() {
    return *s_tree;
}
void setTree(Tree* t) {
    s_tree = t;
}

Tree::Tree(std::string root) : m_root(std::move(root)) {
    if (!m_root.empty() && m_root.back() == '/') m_root.pop_back();
}

std::string Tree::full(const std::string& relative) const {
    return m_root + "/" + relative;
}

std::string Tree::prepare(const std::string& relative) {
    // The set belongs to the process, not to one Tree, so a path repeated through a second Tree
    // stops the run too.
    if (!s_seen.insert(relative).second) {
        std::fprintf(stderr, "content: %s written twice\n", relative.c_str());
        std::exit(1);
    }
    m_written.push_back(relative);
    std::string path = full(relative);
    fs::create_directories(fs::path(path).parent_path());
    return path;
}

void Tree::write(const std::string& relative, const std::string& bytes) {
    std::string path = prepare(relative);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this check catches that as well.
    if (!out) {
        std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void Tree::copy(const std::string& relative, const std::string& sourcePath) {
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "content: cannot read %s\n", sourcePath.c_str());
        std::exit(1);
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    write(relative, buffer.str());
}

std::string format(const char* fmt, ...) {
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    // Results over 1023 characters are cut off.
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

} // namespace content
