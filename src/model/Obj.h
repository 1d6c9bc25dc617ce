#pragma once

#include <QString>

class DiscAtrib;

// Root of the lesson items held in the cells of a weekly grid.
class Obj {
public:
    virtual ~Obj() = default;
    // Both expect an item of the same class that has an assignment.
    virtual bool IsSame(const Obj* other) const = 0;
    virtual bool IsLess(const Obj* other) const = 0;
    virtual DiscAtrib* GetDiscAtrib() const = 0;
    // Appends nothing: fills text with the item's cell text.
    virtual void GetTexto(QString& text) const = 0;

protected:
    Obj() = default;
    Obj(const Obj&) = default;
    Obj& operator=(const Obj&) = default;
};
