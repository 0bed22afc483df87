#pragma once
// Counts a nesting while a window sets its own controls, so that the change
// handlers those settings fire can tell them from the user's typing.
class CLoading {
public:
    explicit CLoading(int& depth) : m_depth(depth) { ++m_depth; }
    ~CLoading() { --m_depth; }
    CLoading(const CLoading&) = delete;
    CLoading& operator=(const CLoading&) = delete;

private:
    int& m_depth;
};
