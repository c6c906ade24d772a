#pragma once
// A small lazy sequence on C++20 coroutines: operations that produce one table per accession
// hand them out one at a time, as the caller takes them.

#include <coroutine>
#include <exception>
#include <iterator>
#include <optional>
#include <utility>

namespace metaweave {

/// A single-pass sequence of T. A failure inside the coroutine propagates at the caller's next
/// pull; what the caller already took stays with it.
template <typename T>
class Generator {
 public:
  struct promise_type {
    std::optional<T> current;
    std::exception_ptr failure;

    Generator get_return_object() {
      return Generator(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(T value) {
      current = std::move(value);
      return {};
    }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Generator(Generator&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Generator& operator=(Generator&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;
  ~Generator() { reset(); }

  /// Runs the coroutine to its next value; nullopt at the end. Rethrows a failure inside.
  std::optional<T> next() {
    if (!handle_ || handle_.done()) return std::nullopt;
    handle_.promise().current.reset();
    handle_.resume();
    if (auto failure = std::exchange(handle_.promise().failure, nullptr))
      std::rethrow_exception(failure);
    if (handle_.done()) return std::nullopt;
    return std::move(handle_.promise().current);
  }

  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;

    iterator() = default;
    explicit iterator(Generator* g) : gen_(g) { ++*this; }
    T& operator*() { return *value_; }
    iterator& operator++() {
      value_ = gen_->next();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return !value_; }

   private:
    Generator* gen_ = nullptr;
    std::optional<T> value_;
  };

  iterator begin() { return iterator(this); }
  std::default_sentinel_t end() { return {}; }

 private:
  explicit Generator(Handle h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace metaweave
