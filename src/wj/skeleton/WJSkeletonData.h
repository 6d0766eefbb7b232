// One parsed skeleton as the cache shares it: the skeleton data, the atlas its pictures live
// on and the attachment loader that cut the attachments out of that atlas. Nodes built on it
// retain it; the cache holds one reference of its own.
#pragma once

#include <memory>

#include "engine/base/RefCounted.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/SkeletonData.h"

class WJSkeletonData : public ve::RefCounted {
public:
    // Starts with one reference, owned by the caller (not autoreleased, so a worker thread can
    // make one).
    WJSkeletonData(std::unique_ptr<ve::SkeletonData> data, std::unique_ptr<ve::Atlas> atlas,
                   std::unique_ptr<ve::AttachmentLoader> loader);
    ~WJSkeletonData() override;

    ve::SkeletonData* getSkeletonData() const { return m_data.get(); }
    ve::Atlas* getAtlas() const { return m_atlas.get(); }
    ve::AttachmentLoader* getAttachmentLoader() const { return m_loader.get(); }

private:
    std::unique_ptr<ve::SkeletonData> m_data;
    std::unique_ptr<ve::Atlas> m_atlas;
    std::unique_ptr<ve::AttachmentLoader> m_loader;
};
