// The output tree: every file the generator writes goes through here, so folders are created
// on demand and the list of written paths can be checked for duplicates.
#pragma once

#include <string>
#include <vector>

namespace content {

class Tree {
public:
    explicit Tree(std::string root);

    const std::string& root() const { return m_root; }
    std::string full(const std::string& relative) const;

    // Writes bytes to root/relative, creating folders. A second write of the same path is a
    // generator bug and aborts the run.
    void write(const std::string& relative, const std::string& bytes);
    void copy(const std::string& relative, const std::string& sourcePath);
    // Makes sure the folder of a file exists (for writers that take a path, like Cairo's).
    std::string prepare(const std::string& relative);

    const std::vector<std::string>& written() const { return m_written; }

private:
    std::string m_root;
    std::vector<std::string> m_written;
};

// Shared by every writer during one run.
Tree& tree();
void setTree(Tree* t);

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace content
