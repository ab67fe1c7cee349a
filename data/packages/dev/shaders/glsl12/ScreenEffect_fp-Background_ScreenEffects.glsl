#version 120
// A soft vertical gradient streaked along the camera's motion (x, y, speed).
uniform vec3 gCameraVelocity;
varying vec2 vUV;

void main() {
    vec3 top = vec3(0.16, 0.18, 0.30);
    vec3 bottom = vec3(0.04, 0.04, 0.08);
    vec3 colour = mix(top, bottom, vUV.y);
    float speed = clamp(gCameraVelocity.z * 0.05, 0.0, 1.0);
    float streak = 0.5 + 0.5 * sin((vUV.x * gCameraVelocity.y - vUV.y * gCameraVelocity.x) * 40.0);
    gl_FragColor = vec4(colour + vec3(0.08) * streak * speed, 1.0);
}
