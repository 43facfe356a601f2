// Test double of the product's browser extension. Each page connection gets a native port of its own:
// the page's requests go to the host with the page's own origin as "origin", and every frame the host
// sends comes back to the page, with the time it took.
"use strict";

const HOST_NAME = "pt.korvane.pallox";
const api = globalThis.browser ?? globalThis.chrome;

function pageOrigin(sender) {
  return sender.origin ?? new URL(sender.url).origin;
}

function disconnectReason(port) {
  return port.error?.message ?? api.runtime.lastError?.message ?? null;
}

api.runtime.onConnect.addListener((page) => {
  const origin = pageOrigin(page.sender);
  let host = null;
  let connectedAt = 0;
  let announced = false;
  // The host answers in order, so each answer belongs to the oldest request still waiting.
  const sentAt = [];
  // Requests sent one after another, each as soon as the previous answer is back, and timed together: one
  // round trip is shorter than the browsers' timer steps (0.1 ms in chromium, 1 ms in firefox-esr).
  let chain = null;

  function connect() {
    announced = false;
    connectedAt = performance.now();
    host = api.runtime.connectNative(HOST_NAME);
    host.onMessage.addListener((payload) => {
      const now = performance.now();
      if (!announced) {
        announced = true;
        page.postMessage({ type: "announcement", payload, ms: now - connectedAt });
        return;
      }
      if (chain !== null) {
        chain.left -= 1;
        if (chain.left > 0) {
          host.postMessage(chain.request);
        } else {
          page.postMessage({ type: "chain", payload, ms: (now - chain.startedAt) / chain.count });
          chain = null;
        }
        return;
      }
      page.postMessage({ type: "answer", payload, ms: now - sentAt.shift() });
    });
    host.onDisconnect.addListener(() => {
      page.postMessage({ type: "host-gone", reason: disconnectReason(host) });
      host = null;
    });
  }

  page.onMessage.addListener((message) => {
    if (message.type === "connect" && host === null) {
      connect();
    } else if (message.type === "request" && host !== null) {
      sentAt.push(performance.now());
      host.postMessage({ command: message.command, arguments: { ...message.arguments, origin } });
    } else if (message.type === "chain" && host !== null && chain === null) {
      const request = { command: message.command, arguments: { ...message.arguments, origin } };
      chain = { request, count: message.count, left: message.count, startedAt: performance.now() };
      host.postMessage(request);
    } else if (message.type === "disconnect" && host !== null) {
      host.disconnect();
      host = null;
      sentAt.length = 0;
    } else if (message.type === "close-tab") {
      // A blank tab first, so the browser keeps running once the page's last tab is gone.
      api.tabs.create({ url: "about:blank", active: false }).then(() => api.tabs.remove(page.sender.tab.id));
    }
  });
  // The page went away (its tab closed or navigated): the host's input closes with the port.
  page.onDisconnect.addListener(() => {
    if (host !== null) {
      host.disconnect();
      host = null;
    }
  });
});
