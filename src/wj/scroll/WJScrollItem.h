// WJScrollItem: one entry of a scroll list, the framework node it shows and the room it
// takes in the list (unscaled cell width and height). The item keeps its node alive, so a
// list can lay out, move and remove nodes without caring who else holds them.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/base/RefList.h"

namespace ve {
class Node;
}

class WJBase;

class WJScrollItem : public ve::RefCounted {
public:
    // Null when base is null.
    static WJScrollItem* create(WJBase* base, float cellWidth, float cellHeight);
    // One item per picture: a sprite of the file (premultiplied alpha) at (x, y) with the
    // uniform scale, tagged with its place in the list; the cell is the scaled picture.
    // Files that cannot be shown are left out (and logged), so tags stay list positions.
    static ve::RefList<WJScrollItem> create(const std::vector<std::string>& files, float x, float y,
                                            float scale);

    ~WJScrollItem() override;

    WJBase* getContentBase() const { return m_contentBase; }
    ve::Node* getContentNode() const;
    float getCellWidth() const { return m_cellWidth; }
    float getCellHeight() const { return m_cellHeight; }
    void setCellWidth(float width) { m_cellWidth = width; }
    void setCellHeight(float height) { m_cellHeight = height; }

private:
    WJScrollItem() = default;

    WJBase* m_contentBase = nullptr; // its node is retained
    float m_cellWidth = 0;
    float m_cellHeight = 0;
};
