// One link of a snake's chain: the head, then the bodies towards the tail. Each node knows its
// neighbours and its place on the path, t in [0, 1] (bodies still waiting at the start go below 0;
// a head at 1 or beyond ends the battle).
#pragma once

namespace engine {
class Node;
}

namespace cb {

class ISnakeNode {
public:
    virtual ~ISnakeNode() = default;
    virtual ISnakeNode* PrevNode() const = 0;  // towards the head; none for the head
    virtual void SetPrevNode(ISnakeNode* node) = 0;
    virtual ISnakeNode* NextNode() const = 0;  // towards the tail; none for the tail
    virtual void SetNextNode(ISnakeNode* node) = 0;
    virtual float CurrentPositionT() const = 0;
    virtual void SetCurrentPositionT(float t) = 0;
    virtual engine::Node* NodeObject() const = 0;
    // The head leads the chain; the body behind it keeps the head's gap rather than a body's. Asked
    // by every body every frame, so the kind is answered here and not by a cast.
    virtual bool IsHead() const { return false; }
};

// Links live as long as one snake and are only read inside a frame's call; each chain is rebuilt when
// a body is pooled, so holders never keep one across a pooled life.
class SnakeNodeLinks : public ISnakeNode {
public:
    ISnakeNode* PrevNode() const override { return _prev; }
    void SetPrevNode(ISnakeNode* node) override { _prev = node; }
    ISnakeNode* NextNode() const override { return _next; }
    void SetNextNode(ISnakeNode* node) override { _next = node; }
    float CurrentPositionT() const override { return _t; }
    void SetCurrentPositionT(float t) override { _t = t; }

protected:
    // Joins the neighbours and forgets them: a node that is destroyed leaves no pointer to itself
    // in the chain (a battle torn down before its snakes destroys bodies under a moving head).
    void LeaveChain() {
        if (_prev) _prev->SetNextNode(_next);
        if (_next) _next->SetPrevNode(_prev);
        _prev = nullptr;
        _next = nullptr;
    }
    void ResetLinks() {
        _prev = nullptr;
        _next = nullptr;
        _t = 0;
    }
    ISnakeNode* _prev = nullptr;
    ISnakeNode* _next = nullptr;
    float _t = 0;
};

}  // namespace cb
