/*
 * Ties a node to the room it takes in a list. The node is retained when the item is made and
 * released in the destructor, so the two calls must stay paired.
 */
#include "wj/scroll/WJScrollItem.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "wj/base/WJBase.h"
#include "wj/base/WJSprite.h"

WJScrollItem* WJScrollItem::create(WJBase* base, float cellWidth, float cellHeight) {
    if (!base || !base->nodeInstance()) return nullptr;
    auto* item = new WJScrollItem();
    item->m_contentBase = base;
    base->nodeInstance()->retain();
    item->m_cellWidth = cellWidth;
    item->m_cellHeight = cellHeight;
    return ve::created(item);
}

ve::RefList<WJScrollItem> WJScrollItem::create(const std::vector<std::string>& files, float x, float y,
                                               float scale) {
    ve::RefList<WJScrollItem> items;
    for (const std::string& file : files) {
        WJSprite* sprite = WJSprite::create(file, true);
        if (!sprite) {
            ve::log(ve::LogPriority::Debug, "WJUtils", "%s: %s", "WJScrollItem::create",
                    ("no picture " + file).c_str());
            continue;
        }
        // Counts the items made so far, not the files: if the second of three files fails, the
        // tags are 0 and 1.
        sprite->setTag(static_cast<int>(items.size()));
        sprite->setPosition(x, y);
        sprite->setScale(scale);
        // Measured after setScale, so that the cell matches the size at which the picture is
        // shown.
        ve::Size cell = sprite->getContentScaleSize();
        items.pushBack(create(sprite, cell.width, cell.height));
    }
    return items;
}

WJScrollItem::~WJScrollItem() {
    if (m_contentBase) m_contentBase->nodeInstance()->release();
}

ve::Node* WJScrollItem::getContentNode() const {
    return m_contentBase ? m_contentBase->nodeInstance() : nullptr;
}
