/*
 * Stands in for the network in tests: the factory records the settings of each transport it makes,
 * and each transport records the requests sent through it and answers them from a scripted queue.
 * All of them hold the same exchange by shared_ptr, so a test can queue answers before the code
 * under test runs and read what was sent afterwards, even when the transport is already gone.
 */
#pragma once

#include "remote/HttpTransport.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Korvane::Pallox::Remote::Testing {

// What a fake transport saw and what it answers; shared by the factory, the transports it made and the test.
struct FakeHttpExchange {
    std::mutex Mutex;
    std::vector<HttpTransportSettings> Settings;
    std::vector<HttpRequest> Requests;
    // Answered in order; when empty, a 200 with an empty body.
    std::deque<std::function<HttpResponse(const HttpRequest&)>> Answers;

    void Answer(HttpResponse response) {
        const std::scoped_lock lock(Mutex);
        Answers.emplace_back([response = std::move(response)](const HttpRequest&) { return response; });
    }
    void AnswerJson(int status, const std::string& json) {
        Answer(HttpResponse{status, {}, std::vector<std::uint8_t>(json.begin(), json.end())});
    }
    [[nodiscard]] std::vector<HttpRequest> Sent() {
        const std::scoped_lock lock(Mutex);
        return Requests;
    }
};

class FakeHttpTransport final : public IHttpTransport {
public:
    explicit FakeHttpTransport(std::shared_ptr<FakeHttpExchange> exchange) : exchange_(std::move(exchange)) {}

    HttpResponse Send(const HttpRequest& request, std::stop_token /*stop*/) override {
        std::function<HttpResponse(const HttpRequest&)> answer;
        {
            // One lock covers recording the request and taking its answer, so with concurrent
            // senders the first recorded request still gets the first queued answer.
            const std::scoped_lock lock(exchange_->Mutex);
            exchange_->Requests.push_back(request);
            if (exchange_->Answers.empty()) {
                return HttpResponse{200, {}, {}};
            }
            answer = std::move(exchange_->Answers.front());
            exchange_->Answers.pop_front();
        }
        // Runs after the lock is released: an answer that itself calls Answer or Sent would
        // otherwise deadlock on the non-recursive mutex.
        return answer(request);
    }

private:
    std::shared_ptr<FakeHttpExchange> exchange_;
};

class FakeHttpTransportFactory final : public IHttpTransportFactory {
public:
    [[nodiscard]] std::unique_ptr<IHttpTransport> Create(const HttpTransportSettings& settings) const override {
        {
            const std::scoped_lock lock(Exchange->Mutex);
            Exchange->Settings.push_back(settings);
        }
        return std::make_unique<FakeHttpTransport>(Exchange);
    }

    // Create is const and still records, because only the pointer is const there, not the exchange
    // behind it.
    std::shared_ptr<FakeHttpExchange> Exchange = std::make_shared<FakeHttpExchange>();
};

} // namespace Korvane::Pallox::Remote::Testing
