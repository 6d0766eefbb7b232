// Reads a skeleton file (docs/formats/skeleton.md) into SkeletonData, asking an attachment
// loader for the atlas regions of its attachments. Makes no GL call and touches no shared state,
// so it can run on a worker thread. A file it cannot use gives null and an error text.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/SkeletonData.h"

namespace ve {

class SkeletonJsonReader {
public:
    explicit SkeletonJsonReader(AttachmentLoader* loader) : m_loader(loader) {}

    // Multiplies every length read (1 by default).
    void setScale(float scale) { m_scale = scale; }
    float getScale() const { return m_scale; }

    std::unique_ptr<SkeletonData> readText(const std::string& json);
    // Reads through the file utilities (search paths apply).
    std::unique_ptr<SkeletonData> readFile(const std::string& path);

    // Empty after a successful read.
    const std::string& getError() const { return m_error; }

private:
    AttachmentLoader* m_loader;
    float m_scale = 1;
    std::string m_error;
};

} // namespace ve
