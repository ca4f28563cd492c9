#pragma once

namespace tolvek
{

// One item a survivor holds. Looting hands the very same objects over.
class Item
{
public:
    explicit Item(int id) : id(id) {}
    virtual ~Item() = default;

    int getId() const { return id; }

private:
    int id;
};

} // namespace tolvek
