// Relays between the page (window messages) and the background script (one runtime port per page).
"use strict";

const api = globalThis.browser ?? globalThis.chrome;
const TO_PAGE = "korvane-page";
const TO_EXTENSION = "korvane-extension";
let port = null;

function toPage(message) {
  window.postMessage({ to: TO_PAGE, message }, window.location.origin);
}

function background() {
  if (port === null) {
    port = api.runtime.connect();
    port.onMessage.addListener(toPage);
    port.onDisconnect.addListener(() => {
      port = null;
      toPage({ type: "extension-gone" });
    });
  }
  return port;
}

window.addEventListener("message", (event) => {
  if (event.source !== window || event.data?.to !== TO_EXTENSION) {
    return;
  }
  const message = event.data.message;
  if (message?.type === "ping") {
    toPage({ type: "extension-ready" });
  } else if (message) {
    background().postMessage(message);
  }
});
toPage({ type: "extension-ready" });
