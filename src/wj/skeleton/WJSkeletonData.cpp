#include "wj/skeleton/WJSkeletonData.h"

#include <utility>

WJSkeletonData::WJSkeletonData(std::unique_ptr<ve::SkeletonData> data, std::unique_ptr<ve::Atlas> atlas,
                               std::unique_ptr<ve::AttachmentLoader> loader)
    : m_data(std::move(data)), m_atlas(std::move(atlas)), m_loader(std::move(loader)) {}

// The attachments of the data point into the atlas regions, so the data goes first.
WJSkeletonData::~WJSkeletonData() {
    m_data.reset();
    m_atlas.reset();
    m_loader.reset();
}
