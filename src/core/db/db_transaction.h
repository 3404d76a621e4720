#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace orvanta {

class DbSession;

// One transaction scope on a session. The outermost scope is an immediate SQLite transaction (it takes
// the write lock at once, so it never fails half-way for a lock); a scope opened inside another is a
// savepoint of it. commit() makes the scope's writes part of the enclosing one (or durable, for the
// outermost); a scope left without commit() rolls back to where it began. A failed rollback never
// replaces the error that caused it.
class DbTransaction {
public:
    explicit DbTransaction(DbSession& session);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    void commit();
    void rollback() noexcept;
    bool isNested() const { return depth_ > 1; }

private:
    DbSession& session_;
    int depth_;
    std::string savepoint_;
    std::int64_t changesAtBegin_;
    bool open_ = true;
};

// Runs fn(session) in one transaction scope: committed when fn returns, rolled back when it throws.
template <typename Fn>
auto inTransaction(DbSession& session, Fn&& fn) -> std::invoke_result_t<Fn&, DbSession&> {
    DbTransaction transaction(session);
    if constexpr (std::is_void_v<std::invoke_result_t<Fn&, DbSession&>>) {
        fn(session);
        transaction.commit();
    } else {
        auto result = fn(session);
        transaction.commit();
        return result;
    }
}

}  // namespace orvanta
