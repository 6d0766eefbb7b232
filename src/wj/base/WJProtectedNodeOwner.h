// WJProtectedNodeOwner<NodeBase>: an engine node class that can carry a protected node (see
// WJProtectedNode). It makes the protected node on first request, draws it between its own
// picture and its non-negative children, and passes on the life-cycle calls, the displayed
// colour and opacity and the cascade switches. The framework layer and sprite are both built
// on it, over the engine's layer and sprite.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefList.h"
#include "engine/base/Retained.h"
#include "wj/base/WJProtectedNode.h"

template <typename NodeBase> class WJProtectedNodeOwner : public NodeBase {
public:
    ve::Node* getProtectedNode() {
        if (!m_protectedNode) {
            m_protectedNode = WJProtectedNode::create(this);
            if (this->m_running) {
                m_protectedNode->onEnter();
                if (this->m_transitionFinished) m_protectedNode->onEnterTransitionFinished();
            }
        }
        return m_protectedNode;
    }
    bool hasProtectedNode() const { return m_protectedNode != nullptr; }

    void visit(ve::Renderer* renderer, const ve::Mat4& parentTransform, uint32_t parentFlags) override {
        if (!this->m_visible) return;
        visitContent(renderer, this->processParentFlags(parentTransform, parentFlags));
    }
    void collectVisitOrder(std::vector<ve::Node*>& out) override {
        this->sortAllChildren();
        const auto& children = this->m_children;
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            children[i]->collectVisitOrder(out);
        out.push_back(this);
        if (m_protectedNode) m_protectedNode->collectVisitOrder(out);
        for (; i < children.size(); ++i) children[i]->collectVisitOrder(out);
    }
    void onEnter() override {
        NodeBase::onEnter();
        if (m_protectedNode) m_protectedNode->onEnter();
    }
    void onEnterTransitionFinished() override {
        NodeBase::onEnterTransitionFinished();
        if (m_protectedNode) m_protectedNode->onEnterTransitionFinished();
    }
    void onExitTransitionStarted() override {
        NodeBase::onExitTransitionStarted();
        if (m_protectedNode) m_protectedNode->onExitTransitionStarted();
    }
    void onExit() override {
        NodeBase::onExit();
        if (m_protectedNode) m_protectedNode->onExit();
    }
    void cleanup() override {
        NodeBase::cleanup();
        if (m_protectedNode) m_protectedNode->cleanup();
    }
    void updateDisplayedColor(const ve::Color3B& parentColor) override {
        NodeBase::updateDisplayedColor(parentColor);
        if (m_protectedNode) m_protectedNode->followOwner(this);
    }
    void updateDisplayedOpacity(uint8_t parentOpacity) override {
        NodeBase::updateDisplayedOpacity(parentOpacity);
        if (m_protectedNode) m_protectedNode->followOwner(this);
    }
    void setCascadeColorEnabled(bool enabled) override {
        NodeBase::setCascadeColorEnabled(enabled);
        if (m_protectedNode) m_protectedNode->followOwner(this);
    }
    void setCascadeOpacityEnabled(bool enabled) override {
        NodeBase::setCascadeOpacityEnabled(enabled);
        if (m_protectedNode) m_protectedNode->followOwner(this);
    }

protected:
    WJProtectedNodeOwner() = default;
    ~WJProtectedNodeOwner() override {
        // It still knows this node as its parent; the node is going.
        if (m_protectedNode) m_protectedNode->detachOwner();
    }

    // The children behind, the node's own picture, the protected node, the children in front.
    void visitContent(ve::Renderer* renderer, uint32_t flags) {
        this->sortAllChildren();
        ve::RefList<ve::Node> children = this->m_children;
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            children[i]->visit(renderer, this->m_modelViewTransform, flags);
        this->draw(renderer, this->m_modelViewTransform, flags);
        if (m_protectedNode) m_protectedNode->visitFromOwner(renderer, this->m_modelViewTransform, flags);
        for (; i < children.size(); ++i) children[i]->visit(renderer, this->m_modelViewTransform, flags);
    }

    ve::Retained<WJProtectedNode> m_protectedNode;
};
